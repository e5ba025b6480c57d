// A growing list of plain records in the host's memory.
#pragma once

#include <new>
#include <type_traits>

#include "platform/zoba.h"

// Record is linked through its member `Record* pxNext`.
template <class Record>
class RecordList {
    static_assert(std::is_trivially_destructible_v<Record>);

public:
    class Iterator {
    public:
        explicit Iterator(Record* pxAt) : m_pxAt(pxAt) {}
        Record& operator*() const { return *m_pxAt; }
        void operator++() { m_pxAt = m_pxAt->pxNext; }
        bool operator==(const Iterator&) const = default;

    private:
        Record* m_pxAt;
    };

    // The host accounts for the memory under this file name.
    explicit RecordList(const char* psOwner) : m_psOwner(psOwner) {}
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;
    ~RecordList()
    {
        while (m_pxFirst != nullptr) {
            Record* pxRecord = m_pxFirst;
            m_pxFirst = pxRecord->pxNext;
            zoba_free(pxRecord, m_psOwner, __LINE__);
        }
    }

    // A new record at the end; null without memory.
    Record* append(int nLine = __builtin_LINE())
    {
        void* pvMemory = zoba_calloc(1, sizeof(Record), m_psOwner, nLine);
        if (pvMemory == nullptr)
            return nullptr;
        auto* pxRecord = new (pvMemory) Record();
        (m_pxLast != nullptr ? m_pxLast->pxNext : m_pxFirst) = pxRecord;
        m_pxLast = pxRecord;
        return pxRecord;
    }

    bool empty() const { return m_pxFirst == nullptr; }
    Record* first() const { return m_pxFirst; }
    Record* last() const { return m_pxLast; }
    Iterator begin() const { return Iterator(m_pxFirst); }
    Iterator end() const { return Iterator(nullptr); }

private:
    const char* m_psOwner;
    Record* m_pxFirst = nullptr;
    Record* m_pxLast = nullptr;
};
