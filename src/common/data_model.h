// Names for the ids of the data model: Oid::IpInterface is an object, dm::IpInterface::Name a parameter.
#pragma once

#include <stdint.h>

enum class Oid : uint16_t {
#define SL_OBJECT(tag, id, path, kind) tag = (id),
#define SL_PARAM(tag, id, name)
#include "common/data_model.def"
};

struct ParamId {
    Oid eObject;
    uint16_t unId;
    const char* psName;
};

#define SL_OBJECT(tag, id, path, kind)
#define SL_PARAM(tag, id, name)                                                                              \
    namespace dm::tag {                                                                                      \
    inline constexpr ParamId name{Oid::tag, id, #name};                                                      \
    }
#include "common/data_model.def"

// The values of AddressingType. Notifications and WANConnection entries carry them without the vendor prefix.
inline constexpr const char* kAddrTypeStatic = "Static";
inline constexpr const char* kAddrTypeDhcp = "DHCP";
inline constexpr const char* kAddrTypePppoe = "X_KORVEN_COM_PPPoE";
inline constexpr const char* kAddrTypePppoa = "X_KORVEN_COM_PPPoA";
inline constexpr const char* kAddrTypeBridged = "X_KORVEN_COM_Bridged";

// The primary LAN.
inline constexpr const char* kLanIfname = "br-lan";
inline constexpr const char* kLanSection = "lan";
inline constexpr const char* kLanInterfacePath = "Device.IP.Interface.1.";
inline constexpr const char* kLanAddressPath = "Device.IP.Interface.1.IPv4Address.1.";
// The section that start-up gives the loopback.
inline constexpr const char* kLoopbackSection = "loopback";

// Whether a ...NumberOfEntries value describes a table with something in it.
constexpr bool isUsableCount(int nCount)
{
    return nCount >= 1 && nCount <= 32766;
}

constexpr bool isVlanId(int nVLANId)
{
    return nVLANId >= 1 && nVLANId <= 4094;
}
