// Lists of interface names in one text. UCI separates them with blanks, the data model with commas.
// Names match whole: eth1.10 is not in a list that holds eth1.100.
#pragma once

#include <optional>

#include "common/log.h"
#include "common/text.h"

// These take either separator.
Tokens namesIn(Str sList);
bool hasName(Str sList, Str sName);
Value withBlanks(Str sList);

// A name that does not fit is left out whole, with an ERROR line.
bool appendName(Value& sList, Str sName, Str sSeparator, Caller xCaller = {});

// The list under this separator, with the first sOld replaced by sNew. An empty sNew takes it out.
Value withNameReplaced(Str sList, Str sOld, Str sNew, Str sSeparator);

// The blank-separated list with the name added (OBJ_ADD) or taken out (OBJ_DEL); none when the name does
// not fit.
std::optional<Value> sl_updateLANIfaceName(Str sIfnames, Str sIfname, uint32_t unOper);

// An ifnames array holds tuples "interface,section,base interface", joined by ";".
using IfnamesArray = Text<1024>;

struct IfnameTuple {
    Str sIfname;
    Str sUCISection;
    Str sBaseIfaceName;
};

// Adds xNew, or deletes the tuple of sOldIfname, or renames that to xNew's interface.
// On -1 the array is left as it was.
int sl_updateIfnamesArray(IfnamesArray& sArray, Str sOldIfname, const IfnameTuple& xNew, uint32_t unOper);

// The two parts of "first,second"; -1 when one is missing.
int sl_getNames(Str sTuple, Value& sFirst, Value& sSecond);

// Only the first IPv4 address of an interface has names: the outputs are written for instance 1 alone.
void sl_getNewNames(Str sUCISection, Str sIface, int nIPv4Instance, Value& sUCISectionNew, Value& sIfaceNew);
