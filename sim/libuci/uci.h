// A stand-in for libuci on machines without it: only the names this project uses. Not for a gateway.
#pragma once

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { UCI_OK, UCI_ERR_MEM, UCI_ERR_INVAL, UCI_ERR_NOTFOUND, UCI_ERR_IO, UCI_ERR_PARSE };

struct uci_context;
struct uci_package;

// Two kinds of their own, so that the compiler objects when one is compared with the other.
typedef enum { UCI_TYPE_PACKAGE, UCI_TYPE_SECTION, UCI_TYPE_OPTION } UciStandInElementKind;
typedef enum { UCI_TYPE_STRING, UCI_TYPE_LIST } UciStandInOptionKind;

struct uci_element {
    UciStandInElementKind type;
};

struct uci_section {
    char* type;
};

struct uci_option {
    UciStandInOptionKind type;
    struct {
        char* string; // only for UCI_TYPE_STRING
    } v;
};

// What a lookup found. The records belong to the context, the texts to the expression looked up.
struct uci_ptr {
    enum { UCI_LOOKUP_COMPLETE = 1 } flags;

    struct uci_package* p;
    struct uci_section* s;
    struct uci_option* o;
    struct uci_element* last; // the innermost of the three that exists

    const char* package;
    const char* section;
    const char* option;
    const char* value;
};

#pragma GCC visibility push(default)

struct uci_context* uci_alloc_context(void);
void uci_free_context(struct uci_context* pxContext);

// Where the packages live (/etc/config) and where pending changes wait (/tmp/.uci).
int uci_set_confdir(struct uci_context* pxContext, const char* psDirectory);
int uci_set_savedir(struct uci_context* pxContext, const char* psDirectory);

// The names end with null and are one block, released with one free().
int uci_list_configs(struct uci_context* pxContext, char*** pppsNames);

// Cuts "package[.section[.option]][=value]" up in place. bExtended allows "@type[index]" as the section.
int uci_lookup_ptr(struct uci_context* pxContext, struct uci_ptr* pxPtr, char* psText, bool bExtended);

int uci_set(struct uci_context* pxContext, struct uci_ptr* pxPtr);
int uci_add_list(struct uci_context* pxContext, struct uci_ptr* pxPtr);
int uci_delete(struct uci_context* pxContext, struct uci_ptr* pxPtr);

// Makes this context's changes pending, so that other contexts see them.
int uci_save(struct uci_context* pxContext, struct uci_package* pxPackage);
// Writes all pending changes to the package's file, and may replace *ppxPackage. bOverwrite must be false.
int uci_commit(struct uci_context* pxContext, struct uci_package** ppxPackage, bool bOverwrite);
int uci_unload(struct uci_context* pxContext, struct uci_package* pxPackage);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif
