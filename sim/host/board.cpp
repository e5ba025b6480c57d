// The example board.
#include "host/host.h"
#include "host/words.h"

namespace sim {

// Supplies the example board: the text of its factory database, and the interfaces that boot
// reports by default. The text is included at compile time as the operand of the return statement,
// which therefore ends on a line of its own.
std::string_view factoryDatabase()
{
    return
#include "factory_db.inc"
        ;
}

Fields standardHardware()
{
    // Names repeat from one interface to the next, so position ties the values together: the
    // MACVLAN=true after ptm0 belongs to ptm0.
    return fields(R"(
        Type=LAN Enable=true LinkEnable=true Mode=ETH Ifname=eth0_1 L1ObjectName=Device.Ethernet.Interface.1.
        Type=LAN Enable=true LinkEnable=true Mode=ETH Ifname=eth0_2 L1ObjectName=Device.Ethernet.Interface.2.
        Type=LAN Enable=true LinkEnable=true Mode=ETH Ifname=eth0_3 L1ObjectName=Device.Ethernet.Interface.3.
        Type=LAN Enable=true LinkEnable=true Mode=ETH Ifname=eth0_4 L1ObjectName=Device.Ethernet.Interface.4.
        Type=WAN Enable=true LinkEnable=true Mode=ETH Ifname=eth1 L1ObjectName=Device.Ethernet.Interface.5.
            MACVLAN=false
        Type=WAN Enable=true LinkEnable=true Mode=PTM Ifname=ptm0 L1ObjectName=Device.DSL.Channel.1.
            MACVLAN=true
        Type=WAN Enable=true LinkEnable=true Mode=ATM Ifname=atm L1ObjectName=Device.DSL.Channel.1.
            MACVLAN=false
    )");
}

} // namespace sim
