#include "network_dns/lan_checks.h"

#include "common/files.h"
#include "common/results.h"

namespace {

int buildErrorReply(xSlRequest& xRequest, Object xFailed, const xErrInfo& xError, Caller xCaller = {})
{
    const ObjectList xErrorList(ZOBA_CREATE_OBJ());
    if (!xErrorList) {
        SL_LOG_FOR(xCaller, CRITICAL, " DHCP : ZOBA_CREATE_OBJ failed for ErrObj\n");
        return kErrAllocation;
    }
    const Object xErrorObj = sl_addObject(xErrorList, xFailed.name(), xRequest.unSid, OBJ_MODIFY);
    if (!xErrorObj) {
        SL_LOG_FOR(xCaller, CRITICAL, " DHCP : ZOBA_OBJECT_SET failed for ErrObj\n");
        return kErrAllocation;
    }

    if (!xError.sParamName.empty()) {
        SL_LOG_FOR(xCaller, DEBUG, "Specific Parameter == %s\n", xError.sParamName.c_str());
        addErrorParam(xErrorObj, xError.sParamName, xError);
    } else {
        for (Param xParam : xFailed.params()) {
            SL_LOG_FOR(xCaller, DEBUG, "Parameter == %s\n", xParam.name().c_str());
            addErrorParam(xErrorObj, xParam.name(), xError);
        }
    }
    return replaceObjects(xRequest, xErrorList) ? 0 : kErrAllocation;
}

bool runsProgram(Str sPid, Str sProgram)
{
    Text<512> sCommandLine;
    return readFile(Path::format("/proc/%s/cmdline", sPid.c_str()), sCommandLine) > 0 &&
           Tokens(sCommandLine, " \n")[0] == sProgram;
}

} // namespace

int lan_prepareErrorObj(xSlRequest& xRequest, Object xFailed, const xErrInfo& xError)
{
    int nRet = kErrNoObject;
    if (xFailed) {
        SL_LOG(DEBUG, "DHCP : lan_prepareErrorObj Start for %s\n", xFailed.name().c_str());
        nRet = buildErrorReply(xRequest, xFailed, xError);
    }
    SL_LOG(DEBUG, "DHCP : lan_prepareErrorObj return with %d\n", nRet);
    return nRet;
}

int lan_isValidIpAddress(Str sText)
{
    if (parseIpv4(sText).value_or(0) != 0)
        return 1;
    SL_LOG(ERROR, "IP Address %s not a valid V4 address\n", sText.c_str());
    return -1;
}

Ipv6Address lan_splitIPv6Addr(Str sText)
{
    return sl_splitIPv6Addr(sText);
}

std::optional<Ipv6Address> lan_validateIPv6Addr(Str sText)
{
    return lan_splitIPv6Addr(sText).validated("nPrefixLen");
}

int dnsmasq_getInstanceNumber(Str sObjName, uint32_t unIndex)
{
    SL_LOG(DEBUG, "DNS RELAY : dns_getInstanceNumber  \n");
    if (sObjName.empty())
        SL_LOG(ERROR, "DNS RELAY : Invalid Object path, returning 0\n");
    for (; unIndex > 0 && !sObjName.empty(); --unIndex)
        sObjName = sObjName.skip(sObjName.lengthBefore(".") + 1);
    return toInt(sObjName);
}

int dnsmasq_getRunningStatus(Str sProgram)
{
    DIR* pxProc = os::openDirectory("/proc");
    if (pxProc == nullptr) {
        SL_LOG(ERROR, "can't open /proc \n");
        return -1;
    }
    int nPid = -1;
    while (const dirent* pxEntry = readdir(pxProc)) {
        if (isDigits(pxEntry->d_name) && runsProgram(pxEntry->d_name, sProgram)) {
            nPid = toInt(pxEntry->d_name);
            break;
        }
    }
    closedir(pxProc);
    return nPid;
}
