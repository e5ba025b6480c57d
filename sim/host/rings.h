// The host's own use of object and parameter lists. Its allocations are watched for leaks, but never fail.
#pragma once

#include "host/records.h"

namespace sim {

// The nodes of a ring, from the one after pxStart. The ring may be changed while they are walked.
std::vector<ObjList*> objectsOf(ObjList* pxStart);
std::vector<ParamList*> paramsOf(ParamList* pxHead);

ObjList* appendObject(ObjList* pxList, std::string_view sName, uint16_t unSid, uint16_t unOid,
                      uint32_t unOper, uint32_t unFlag);
ParamList* appendParam(ParamList* pxHead, std::string_view sName, uint16_t unId, std::string_view sValue,
                       uint32_t unFlag);
// Takes the object out of its ring and frees it with its parameters.
void freeObject(ObjList* pxObject);

// New lists, to be freed with zoba_delObj and zoba_delParam. A text that does not fit is an Error.
ObjList* toList(const Records& aObjects);
ParamList* toList(const Fields& aFields);

Records toRecords(ObjList* pxList);
Fields toFields(ParamList* pxHead);

// Copies a text into a field of a host record; one that does not fit is a misuse.
void putText(char* pcField, size_t unSize, std::string_view sText);

} // namespace sim
