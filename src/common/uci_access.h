// UCI in the syntax of its command line: package.section[.option][=value].
// Each call has a libuci context of its own. Changes stay pending until a commit.
// To write the package "network", use UciSection, which checks what goes into an expression.
#pragma once

#include "common/text.h"

using UciExpression = Text<1024>;

// Drops every ";".
void libucihelper_sanitizeInput(UciExpression& sExpression);

// These answer 0, -1, kErrBadUciArgument or kErrNoMemory.
int libucihelper_UCISet(Str sExpression);
// A value, if there is one, is the index of a list element.
int libucihelper_UCIDelete(Str sExpression);
// A section's type or an option's value; psValue is untouched unless all of it fits.
int libucihelper_UCIGet(Str sExpression, size_t unCapacity, char* psValue);
// No name, or one that begins with "all", commits every package.
int libucihelper_UCICommit(Str sPackage = {});
