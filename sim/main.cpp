// sl_sim: plays a scenario on a simulated gateway.
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "host/errors.h"
#include "scenario/report.h"

namespace {

// The usage text below promises these two values to callers, so they have to change together.
constexpr int kLibraryFault = 1;
constexpr int kBadInput = 2;

constexpr const char* kUsage = R"(Usage: sl_sim [OPTION]... SCENARIO
Plays the requests of SCENARIO on a simulated gateway and shows what the network library does with each.
All of the gateway's files live in a scratch directory, and no command is really run.

  --database FILE   start from these `path value` lines in place of examples/factory.db
  --no-dots         act as a host whose object names do not end in a dot
  --no-defaults     act as a host whose database has no defaults: what no one stored is empty
  --log             show the library's log
  --help            show this text

The exit status is 2 for a bad argument or line, and 1 when the library leaked memory or gave a reply that
could not be stored. A request that is refused is no error.

)";

// What the command line asks for. An empty sDatabase stands for the factory database, and
// sScenario may be empty only along with bHelp.
struct Options {
    std::string sScenario;
    std::string sDatabase;
    bool bFinalDots = true;
    bool bDefaults = true;
    bool bShowLog = false;
    bool bHelp = false;
};

Options readOptions(const sim::Words& asArguments)
{
    Options xOptions;
    for (size_t unAt = 0; unAt < asArguments.size(); ++unAt) {
        const std::string& sArgument = asArguments[unAt];
        if (sArgument == "--help" || sArgument == "-h")
            xOptions.bHelp = true;
        else if (sArgument == "--no-dots")
            xOptions.bFinalDots = false;
        else if (sArgument == "--no-defaults")
            xOptions.bDefaults = false;
        else if (sArgument == "--log")
            xOptions.bShowLog = true;
        else if (sArgument == "--database" && unAt + 1 < asArguments.size())
            xOptions.sDatabase = asArguments[++unAt];
        else if (!sArgument.starts_with('-') && xOptions.sScenario.empty())
            xOptions.sScenario = sArgument;
        else
            throw sim::Error("sl_sim: cannot use the argument " + sArgument + "; try --help");
    }
    // Tested after the loop, so --help may stand anywhere and needs no scenario. An unusable
    // argument is still an error beside it.
    if (xOptions.sScenario.empty() && !xOptions.bHelp)
        throw sim::Error("sl_sim: name a scenario, such as examples/boot.scenario; try --help");
    return xOptions;
}

int run(const Options& xOptions)
{
    if (xOptions.bHelp) {
        std::cout << kUsage << sim::kScenarioSyntax;
        return 0;
    }
    // The whole scenario is parsed before a gateway exists, so a mistake in its last line is
    // reported before any request is played.
    const auto aStatements = sim::parseScenario(sim::readTextFile(xOptions.sScenario), xOptions.sScenario);
    sim::Gateway xGateway("");
    // Whether there are defaults is settled when a Database is made, so the new one has to be in
    // place before the values are loaded; the other way round they would be thrown away.
    xGateway.database() = sim::Database(xOptions.bDefaults);
    if (xOptions.sDatabase.empty())
        xGateway.database().load(sim::factoryDatabase());
    else
        xGateway.database().load(sim::readTextFile(xOptions.sDatabase), xOptions.sDatabase);
    xGateway.platform().bFinalDots = xOptions.bFinalDots;
    // Errors are logged even without --log.
    xGateway.setLogSetting(xOptions.bShowLog ? sim::kLogEverything : sim::kLogErrors);

    // Colour is for a terminal only; a pipe or a file gets plain text.
    const sim::ReportStyle xStyle = {.bColour = isatty(STDOUT_FILENO) != 0, .bShowLog = xOptions.bShowLog};
    return sim::playAndReport(xGateway, aStatements, std::cout, xStyle) ? 0 : kLibraryFault;
}

} // namespace

int main(int nCount, char** ppsArguments)
{
    // A reader that leaves early, such as head, must not keep the scratch directory from being removed.
    std::signal(SIGPIPE, SIG_IGN);
    // An exception that nothing catches may end the process without unwinding the stack, and then
    // no destructor would remove the scratch directory. Every exception that gets here counts as
    // bad input.
    try {
        return run(readOptions({ppsArguments + 1, ppsArguments + nCount}));
    } catch (const std::exception& xError) {
        std::cerr << xError.what() << '\n';
        return kBadInput;
    }
}
