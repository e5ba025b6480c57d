// The host's notification ids, as far as this service sends or receives them.
#pragma once

#include <stdint.h>

// Keeps the notification ids as one table of names and numbers, from which the enum below is
// generated. SL_NOTIFICATIONS takes the name of another macro and applies it to each pair, so the
// same list can yield enumerators here and serve other uses, such as a table of strings. The
// numbers are written out because they have gaps, for example 3 is followed by 14, and so a row
// can be added or moved without shifting the others. Each row but the last needs its closing
// backslash, or the table would end there and leave stray code behind.
#define SL_NOTIFICATIONS(X)                                                                                  \
    X(NOTIFY_DEFAULT_LAN_UP, 0)                                                                              \
    X(NOTIFY_DEFAULT_LAN_DOWN, 1)                                                                            \
    X(NOTIFY_DEFAULT_WAN_UP, 2)                                                                              \
    X(NOTIFY_DEFAULT_WAN_DOWN, 3)                                                                            \
    X(NOTIFY_IFACE_REGISTRATION, 14)                                                                         \
    X(NOTIFY_UNHANDLED_15, 15)                                                                               \
    X(NOTIFY_WAN_ADD, 55)                                                                                    \
    X(NOTIFY_WAN_DEL, 56)                                                                                    \
    X(NOTIFY_WAN_MODIFY, 57)                                                                                 \
    X(NOTIFY_NETIFD_IPADDRESS_ADD, 69)                                                                       \
    X(NOTIFY_NETIFD_IPADDRESS_DEL, 70)                                                                       \
    X(NOTIFY_WAN_UP, 71)                                                                                     \
    X(NOTIFY_WAN_DOWN, 72)                                                                                   \
    X(NOTIFY_SYS_ZRT_INTF_ADD, 80)                                                                           \
    X(NOTIFY_SYS_ZRT_INTF_DEL, 81)                                                                           \
    X(NOTIFY_AUTOWAN_DIAGNOSTICS, 85)                                                                        \
    X(NOTIFY_NETWORK_AUTOWAN_AUTOWAN_STATUS, 86)                                                             \
    X(NOTIFY_DEFAULT_WAN_CHANGE, 87)                                                                         \
    X(NOTIFY_DEFAULT_LAN_MODIFY, 88)                                                                         \
    X(NOTIFY_IPV6_NEW_PREFIX, 89)                                                                            \
    X(NOTIFY_IPV6_PREFIX_UPDATE, 90)                                                                         \
    X(NOTIFY_LOOPBACK_UP, 93)                                                                                \
    X(NOTIFY_LOOPBACK_DOWN, 94)                                                                              \
    X(NOTIFY_ATM_IFACE_CREATE, 95)                                                                           \
    X(NOTIFY_ATM_IFACE_REMOVE, 96)                                                                           \
    X(NOTIFY_BRIDGED_WAN_UP, 98)                                                                             \
    X(NOTIFY_BRIDGED_WAN_DOWN, 99)                                                                           \
    X(NOTIFY_BRIDGED_WAN_ADD, 100)                                                                           \
    X(NOTIFY_BRIDGED_WAN_DEL, 101)                                                                           \
    X(NOTIFY_VLAN_CONFIG, 112)                                                                               \
    X(NOTIFY_WAN_MODE_CHANGE, 115)                                                                           \
    X(NOTIFY_IPV6_WAN_ADD, 120)                                                                              \
    X(NOTIFY_IPV6_WAN_DEL, 121)                                                                              \
    X(NOTIFY_UPNP_ROUTE_ADD, 123)                                                                            \
    X(NOTIFY_UPNP_ROUTE_DEL, 124)                                                                            \
    X(NOTIFY_MWAN_INFO, 125)                                                                                 \
    X(NOTIFY_MWAN_DEFWAN_CHANGE_REQ, 128)                                                                    \
    X(NOTIFY_BRIDGE_ADD, 131)                                                                                \
    X(NOTIFY_BRIDGE_DEL, 132)                                                                                \
    X(NOTIFY_BRIDGE_MODIFY, 133)                                                                             \
    X(NOTIFY_BRIDGE_UP, 134)                                                                                 \
    X(NOTIFY_BRIDGE_DOWN, 135)                                                                               \
    X(NOTIFY_TAVIK_LED_SET, 137)

// The fixed uint32_t base gives the ids the width of unNotifyId in the host's records, so an id
// converts to that field without a cast. The enum is unscoped, so its names land in the enclosing
// scope and must be unique there. Two rows with one number would still compile here, but they
// would clash as case labels of the same switch.
enum NotifyId : uint32_t {
// Turns one pair into one enumerator. The comma belongs to this macro because the table puts
// nothing but space between its rows. X(NOTIFY_WAN_ADD, 55) becomes NOTIFY_WAN_ADD = (55), and the
// comma that follows the last row is allowed in an enum.
#define SL_NOTIFY_ID(name, id) name = (id),
    // The rows are expanded here, where the table is used, and not where it is defined. The helper
    // macro must therefore exist at this point, and it can be undefined right afterwards.
    SL_NOTIFICATIONS(SL_NOTIFY_ID)
#undef SL_NOTIFY_ID
};
