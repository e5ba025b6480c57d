#include "common/name_list.h"

#include <initializer_list>

namespace {

template <size_t N>
bool appendWhole(Text<N>& sList, Str sItem, Str sSeparator)
{
    if (sList.empty())
        sSeparator = "";
    if (sList.size() + sSeparator.size() + sItem.size() > Text<N>::kMaxLength)
        return false;
    sList.append(sSeparator);
    sList.append(sItem);
    return true;
}

Value replaced(Value sList, char cFind, char cReplacement)
{
    sl_replaceCharInStr(sList.data(), cFind, cReplacement);
    return sList;
}

// Renames the first tuple of this interface, or drops it when there is no new name.
int rewriteTuple(IfnamesArray& sArray, Str sOldIfname, const char* psNewIfname, Caller xCaller = {})
{
    IfnamesArray sRewritten;
    bool bFound = false;
    bool bFits = true;
    for (Str sTuple : Tokens(sArray, ";")) {
        const size_t unNameLength = sTuple.lengthBefore(",");
        if (bFound || Path(sTuple, unNameLength) != sOldIfname) {
            bFits = bFits && appendWhole(sRewritten, sTuple, ";");
            continue;
        }
        bFound = true;
        if (psNewIfname != nullptr)
            bFits = bFits && appendWhole(sRewritten, psNewIfname, ";") &&
                    appendWhole(sRewritten, sTuple.skip(unNameLength), "");
    }
    if (!bFound)
        SL_LOG_FOR(xCaller, ERROR, "Old ifname:%s not found in Old psIfnamesArr:%s", sOldIfname.c_str(),
                   sArray.c_str());
    if (!bFound || !bFits)
        return -1;
    sArray = sRewritten;
    return 0;
}

} // namespace

Tokens namesIn(Str sList)
{
    return {sList, ", "};
}

bool hasName(Str sList, Str sName)
{
    for (Str sMember : namesIn(sList)) {
        if (sMember == sName)
            return true;
    }
    return false;
}

Value withBlanks(Str sList)
{
    return replaced(sList, ',', ' ');
}

bool appendName(Value& sList, Str sName, Str sSeparator, Caller xCaller)
{
    if (sName.empty() || appendWhole(sList, sName, sSeparator))
        return true;
    SL_LOG_FOR(xCaller, ERROR, "%s does not fit the list [%s], leaving it out\n", sName.c_str(),
               sList.c_str());
    return false;
}

Value withNameReplaced(Str sList, Str sOld, Str sNew, Str sSeparator)
{
    Value sUpdated;
    bool bFound = false;
    for (Str sMember : namesIn(sList)) {
        const bool bReplaced = !bFound && sMember == sOld;
        appendName(sUpdated, bReplaced ? sNew : sMember, sSeparator);
        bFound = bFound || bReplaced;
    }
    return sUpdated;
}

std::optional<Value> sl_updateLANIfaceName(Str sIfnames, Str sIfname, uint32_t unOper)
{
    Value sUpdated = sIfnames;
    if (unOper == OBJ_ADD) {
        SL_LOG(DEBUG, "Adding %s to LANIfnames\n", sIfname.c_str());
        if (!appendName(sUpdated, sIfname, " "))
            return std::nullopt;
    } else if (unOper == OBJ_DEL) {
        SL_LOG(DEBUG, "Deleting %s from LANIfnames\n", sIfname.c_str());
        if (!hasName(sIfnames, sIfname)) {
            SL_LOG(ERROR, "%s not found in LAN Bridge Ifnames [%s]!!!\n", sIfname.c_str(), sIfnames.c_str());
            return sUpdated;
        }
        SL_LOG(DEBUG, "%s Last interface in the Lan Bridge Ifnames string [%s]\n", sIfname.c_str(),
               sIfnames.c_str());
        sUpdated.clear();
        for (Str sMember : namesIn(sIfnames)) {
            if (sMember != sIfname)
                appendName(sUpdated, sMember, " ");
        }
    }
    return sUpdated;
}

int sl_updateIfnamesArray(IfnamesArray& sArray, Str sOldIfname, const IfnameTuple& xNew, uint32_t unOper)
{
    SL_LOG(
        DEBUG,
        "psIfnamesArr:%s psOldIfname:%s psNewIfname:%s psUCISection:%s  psBaseIfaceName:%s nOper:%d [Add:%d Del:%d Mod:%d]\n",
        sArray.c_str(), sOldIfname.c_str(), xNew.sIfname.c_str(), xNew.sUCISection.c_str(),
        xNew.sBaseIfaceName.c_str(), unOper, OBJ_ADD, OBJ_DEL, OBJ_MODIFY);
    switch (unOper) {
    case OBJ_ADD: {
        SL_LOG(DEBUG, "Adding new tupple\n");
        const auto sTuple = IfnamesArray::format("%s,%s,%s", xNew.sIfname.c_str(), xNew.sUCISection.c_str(),
                                                 xNew.sBaseIfaceName.c_str());
        return sTuple.size() <= Path::kMaxLength && appendWhole(sArray, sTuple, ";") ? 0 : -1;
    }
    case OBJ_DEL:
        SL_LOG(DEBUG, "Deleting existing tupple\n");
        return rewriteTuple(sArray, sOldIfname, nullptr);
    case OBJ_MODIFY:
        SL_LOG(DEBUG, "Modifying existing tupple\n");
        return rewriteTuple(sArray, sOldIfname, xNew.sIfname.c_str());
    default:
        SL_LOG(DEBUG, "Unsupported Operation\n");
        return -1;
    }
}

int sl_getNames(Str sTuple, Value& sFirst, Value& sSecond)
{
    size_t unIndex = 0;
    for (Value* psPart : {&sFirst, &sSecond}) {
        const Path sToken = Tokens(sTuple, ",")[unIndex++];
        if (sToken.empty()) {
            SL_LOG(ERROR, "Tuple is corrupted !!!!\n");
            return -1;
        }
        SL_LOG(DEBUG, "psTok:%s\n", sToken.c_str());
        *psPart = sToken;
    }
    return 0;
}

void sl_getNewNames(Str sUCISection, Str sIface, int nIPv4Instance, Value& sUCISectionNew, Value& sIfaceNew)
{
    SL_LOG(DEBUG, "psUCISection:%s psIface:%s nIPv4Instance:%d\n", sUCISection.c_str(), sIface.c_str(),
           nIPv4Instance);
    if (nIPv4Instance == 1) {
        sUCISectionNew = sUCISection;
        sIfaceNew = sIface;
    }
}
