/*
 * Checks each test as it ends, loads the factory database and searches it for the tests. Loading
 * only swaps the data, so inBothHosts() restarts the gateway before it runs the test body.
 */
#include <syslog.h>

#include "support/gateway_test.h"

#include "host/schema.h"

void GatewayTest::TearDown()
{
    EXPECT_EQ(gw.platform().xHeap.liveBlocks(), 0U) << "the library leaked a list";
    EXPECT_THAT(gw.takeReplyErrors(), testing::IsEmpty()) << "the host could not store a reply";
    // The two checks above count here too, so a leak alone also prints the log.
    if (!HasFailure())
        return;
    for (const std::string& sLine : gw.log(LOG_ERR))
        std::cout << "  log: " << sLine << (sLine.ends_with('\n') ? "" : "\n");
}

void GatewayTest::loadFactory(bool bDefaults)
{
    db() = sim::Database(bDefaults);
    db().load(sim::factoryDatabase());
}

void GatewayTest::inBothHosts(const std::function<void()>& fnTest)
{
    for (const bool bDefaults : {true, false}) {
        SCOPED_TRACE(bDefaults ? "in a host with defaults" : "in a host without defaults");
        loadFactory(bDefaults);
        gw.restart();
        fnTest();
    }
}

std::vector<std::string> GatewayTest::pathsNamed(std::string_view sTable, std::string_view sName)
{
    std::vector<std::string> asPaths = db().paths(sTable);
    // Paths end in a dot, so "Device.IP.Interface.2." reads "Device.IP.Interface.2.Name".
    std::erase_if(asPaths, [&](const std::string& sPath) { return value(sPath + "Name") != sName; });
    return asPaths;
}

std::vector<std::string> GatewayTest::danglingReferences()
{
    std::vector<std::string> asDangling;
    db().at("Device").visit([&](const sim::Node& xNode) {
        for (const char* psParam : {"LowerLayers", "Interface"}) {
            const std::string sValue = xNode.value(psParam).value_or("");
            for (const std::string_view sPath : sim::split(sValue, ',')) {
                // A list such as "A.1.,B.2." is checked item by item. Paths for which the schema
                // has no type are passed over, even when the database lacks them.
                if (!sPath.empty() && sim::typeAt(sPath) != nullptr && !db().has(sPath))
                    asDangling.push_back(xNode.path() + " names " + std::string(sPath));
            }
        }
    });
    return asDangling;
}
