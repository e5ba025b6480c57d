#include "modify/vlans.h"

#include <optional>

#include "common/bridge_lookup.h"
#include "common/commands.h"
#include "common/connection_objects.h"
#include "common/error_object.h"
#include "common/hardware.h"
#include "common/lower_layers.h"
#include "common/results.h"
#include "common/uci_section.h"
#include "common/upper_layers.h"
#include "connection/vlan.h"
#include "modify/lan_objects.h"

namespace {

// Puts a new Ethernet link between each VLAN termination of the request and the port that it names.
void insertEthLinks(Reply& xReply, Objects xObjects, const Aliases& xAliases, Str sVlanIfname)
{
    for (Object xVlan : xObjects.all(Oid::Vlan)) {
        const Param xLowerLayers = xVlan.find(dm::Vlan::LowerLayers);
        if (!xLowerLayers)
            continue;
        Value sL1Object;
        sl_getL1ObjNameFromBaseIfName(xLowerLayers.value(), sL1Object);
        xReply.add("Device.Ethernet.Link.")
            .set("Enable", "true")
            .set("Alias", xAliases.ethLink())
            .set("LowerLayers", sL1Object)
            .set("Name", sVlanIfname);
        xLowerLayers.setValue(Value::format("Device.Ethernet.Link.%s", xAliases.ethLink().c_str()));
        SL_LOG(DEBUG, "pxParam->sParamName:|%s| pxParam->sParamValue:|%s|\n", xLowerLayers.name().c_str(),
               xLowerLayers.value().c_str());
    }
}

struct VlanDeletion {
    Path sVLANObjName;
    // The PPP or IP interface that goes with it; empty on the LAN side.
    Path sMappingObjName;
    ConnL1Info xL1;

    bool isWan() const { return !sMappingObjName.empty(); }
    Value ifname() const { return vlanIfname(xL1.sBaseIface, xL1.nVLANId); }
};

int checkUnused(const VlanDeletion& xVlan, const UpperLayer& xLayer, Caller xCaller = {})
{
    const auto sUser = findUserOf(xVlan.sVLANObjName, xLayer, xVlan.sMappingObjName, xCaller);
    if (sUser && !sUser->empty())
        SL_LOG_FOR(xCaller, ERROR, "CANNOT DELETE VLAN: Existing connection[%s]", sUser->c_str());
    return sUser && sUser->empty() ? 0 : -1;
}

int sl_checkExistingPPPConn(const VlanDeletion& xVlan)
{
    return checkUnused(xVlan, kPppLayer);
}

int sl_checkExistingIPConn(const VlanDeletion& xVlan)
{
    return checkUnused(xVlan, kIpLayer);
}

int prepareDeletion(xSlRequest& xRequest, Object xDeleted, VlanDeletion& xVlan, Caller xCaller = {})
{
    const Objects xObjects = xRequest.pxObjList;
    const Object xPpp = xObjects.all(Oid::PppInterface).last();
    xVlan.sMappingObjName = (xPpp ? xPpp : xObjects.all(Oid::IpInterface).last()).path();
    xVlan.sVLANObjName = xDeleted.path();
    if (xVlan.isWan() && (sl_checkExistingPPPConn(xVlan) != 0 || sl_checkExistingIPConn(xVlan) != 0))
        return -1;

    if (const int nRet = sl_getConnInfoFromDBConfig(xVlan.sVLANObjName, NON_CHECKING, {}, xVlan.xL1);
        nRet != 0) {
        SL_LOG_FOR(xCaller, ERROR, "sl_getConnInfoFromDBConfig() returned failure, skipping deletion of %s",
                   xVlan.sVLANObjName.c_str());
        return nRet;
    }
    if (!xVlan.isWan() && sl_isBridged(xVlan.ifname()) == 0) {
        SL_LOG_FOR(
            xCaller, ERROR,
            "Deletion of %s.%d is not allowed as it is part of Bridge; Please remove it from bridge before deleting.",
            xVlan.xL1.sBaseIface.c_str(), xVlan.xL1.nVLANId);
        return sl_WANPrepareErrorObj(xRequest, xVlan.sVLANObjName, {kRefusedVlanIsBridged});
    }
    return 0;
}

// Whether another VLAN termination has the same name, and so still needs the device; none when they cannot
// be read.
std::optional<bool> isNamedByAnother(const VlanDeletion& xVlan, Caller xCaller = {})
{
    const DbList xTerminations = search("Device.Ethernet.VLANTermination.", dm::Vlan::Name, {}, xCaller);
    if (!xTerminations)
        return std::nullopt;
    const Value sIfname = xVlan.ifname();
    for (Object xOther : xTerminations) {
        if (xOther[dm::Vlan::Name] == sIfname && !samePath(xOther.name(), xVlan.sVLANObjName))
            return true;
    }
    return false;
}

void traceKept(const VlanDeletion& xVlan, Caller xCaller = {})
{
    SL_LOG_FOR(xCaller, DEBUG, "Not last VLAN Object for [%s]; Not deleting the VLAN",
               xVlan.ifname().c_str());
}

int deleteWanVlan(const VlanDeletion& xVlan, Str sKeptIfname, Caller xCaller = {})
{
    SL_LOG_FOR(xCaller, DEBUG, "Processing WAN VLAN Deletion operation ...");
    const Value sIfname = xVlan.ifname();
    const auto bShared = isNamedByAnother(xVlan, xCaller);
    if (!bShared)
        return -1;
    if (*bShared || sIfname == sKeptIfname) {
        traceKept(xVlan, xCaller);
        return 0;
    }

    const UciWatch xUci;
    deleteSection(vlanSectionName(xVlan.xL1.sBaseIface, xVlan.xL1.nVLANId, xCaller), xCaller);
    if (xUci.failed())
        return -1;
    sl_reloadNetwork();
    SL_LOG_FOR(xCaller, DEBUG, "VLAN interface %s is removed from the system ...", sIfname.c_str());
    announceWanVlanGone(xVlan.xL1);
    return 0;
}

// The device and its entry stay while another VLAN object has its name, as one of a double submit does; the
// interface above and the link below are the deleted object's own.
int sl_LANVLANDel(xSlRequest& xRequest, const VlanDeletion& xVlan)
{
    SL_LOG(DEBUG, "Processing LAN VLAN Deletion operation ...");
    const ConnectionEntry xEntry = sl_getUCISection(xVlan.ifname(), false);
    const auto bShared = isNamedByAnother(xVlan);
    if (!bShared)
        return -1;
    if (*bShared)
        traceKept(xVlan);
    else if (sl_addRemVLANInterface(xVlan.xL1.sBaseIface, xVlan.xL1.nVLANId, {.bAdd = false}) != 0)
        return -1;

    const Path sInterface = sl_findUpperLayerMapping(xVlan.sVLANObjName, Oid::IpInterface);
    if (sInterface.empty())
        SL_LOG(DEBUG, "Upper Layer IP Interface Object not found for %s", xVlan.sVLANObjName.c_str());
    else
        SL_LOG(DEBUG, "Upper Layer IP Interface Object for %s:%s", xVlan.sVLANObjName.c_str(),
               sInterface.c_str());
    Reply xReply(xRequest.pxObjList);
    xReply.remove(sInterface);
    // The add put a link of the VLAN's name under it; one of another name is not the VLAN's to take.
    if (xVlan.xL1.sEthLinkIfname == xVlan.ifname())
        xReply.remove(xVlan.xL1.sEthLinkObjName);
    if (!*bShared) {
        xReply.remove(xEntry.sConnObjName);
        sl_reloadNetwork();
    }
    return xReply.result();
}

} // namespace

int sl_VLANAdd(xSlRequest& xRequest, Object xAdded)
{
    const ConnectionObjects xOwn(xRequest.pxObjList, xAdded);
    const Objects xObjects = xOwn.view();
    const Object xVlan = xObjects.first(Oid::Vlan);
    const Value sBaseIface = xVlan[dm::Vlan::LowerLayers];
    const int nVLANId = toInt(xVlan[dm::Vlan::VLANID]);
    const Path sSection = vlanSectionName(sBaseIface, nVLANId);
    const Value sIfname = vlanIfname(sBaseIface, nVLANId);
    if (!isVlanId(nVLANId) || sBaseIface.empty() || !isSectionName(sSection)) {
        SL_LOG(ERROR, "Invalid LAN VLAN [%s]\n", sIfname.c_str());
        return -1;
    }
    if (sl_addRemVLANInterface(sBaseIface, nVLANId, {}) != 0)
        return -1;
    sl_reloadNetwork();

    Reply xReply(xObjects);
    xReply.turnAddsIntoChanges();
    const Aliases xAliases;
    insertEthLinks(xReply, xObjects, xAliases, sIfname);
    const Object xInterface = xObjects.first(Oid::IpInterface);
    answerOwn(xReply, xInterface, "Device.IP.Interface.", xAliases.ipInterface())
        .set("Name", sIfname)
        .set("Enable", "true")
        .set("LowerLayers", xVlan.path())
        .set("X_KORVEN_COM_UpStream", "false");
    answerAddress(xReply, xObjects.first(Oid::Ipv4Address),
                  xInterface ? xInterface.path() : Path(xAliases.ipInterfacePath()), "LAN-VLAN", "0.0.0.0",
                  "0.0.0.0");
    xReply.setOnEach(Oid::Vlan, "Name", sIfname);
    xReply.setOnEach(Oid::Vlan, "Enable", "true");
    addConnectionEntry(xReply, false, sIfname, sSection, sBaseIface);
    SL_LOG(DEBUG, "nRet:%d\n", xReply.result());
    return xReply.result();
}

int checkVLANDel(xSlRequest& xRequest, Object xDeleted)
{
    VlanDeletion xVlan;
    return prepareDeletion(xRequest, xDeleted, xVlan);
}

int sl_VLANDel(xSlRequest& xRequest, Object xDeleted, Str sKeptIfname)
{
    VlanDeletion xVlan;
    if (const int nRet = prepareDeletion(xRequest, xDeleted, xVlan); nRet != 0)
        return nRet;
    return xVlan.isWan() ? deleteWanVlan(xVlan, sKeptIfname) : sl_LANVLANDel(xRequest, xVlan);
}
