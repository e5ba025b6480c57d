// Object paths. Hosts differ in whether they end in ".", so never compare two of them with ==.
#pragma once

#include "common/text.h"

// Whether both name the same object. An empty path names none.
bool samePath(Str sLeft, Str sRight);

// Whether sPath lies inside sParent, by whole components: Interface.10 is not below Interface.1.
bool isBelow(Str sPath, Str sParent);
bool isAtOrBelow(Str sPath, Str sParent);

// The path with its final dot; an empty path stays empty.
Path dotted(Str sPath);

// The path of sChild inside sParent; empty without a parent.
Path childPath(Str sParent, Str sChild);

// The component that follows sTable in sPath: an instance number or an alias. Empty when there is none.
Value instanceOf(Str sPath, Str sTable);

// That component as a number; -1 when it is not a positive one.
int instanceNumber(Str sPath, Str sTable);
