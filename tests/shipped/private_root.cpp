#include "private_root.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int kNoPrivateRoot = 77;
constexpr unsigned kTimeLimit = 120;

// What the shell needs to start. No program of the machine is on the PATH.
constexpr const char* kLibraryDirectories[] = {"/lib", "/lib64", "/usr/lib", "/usr/lib64"};

constexpr const char* kTools[] = {"/bin/cp",
                                  "/bin/grep",
                                  "/bin/insmod",
                                  "/bin/killall",
                                  "/bin/ln",
                                  "/bin/procd",
                                  "/bin/ps",
                                  "/bin/rm",
                                  "/bin/route",
                                  "/bin/ubus",
                                  "/bin/uci",
                                  "/bin/vconfig",
                                  "/etc/init.d/quagga",
                                  "/opt/korven/etc/tavik_led_config.sh",
                                  "/opt/korven/etc/tavik_led_notify_event.sh",
                                  "/opt/korven/etc/tavik_ppp_ondemand.sh",
                                  "/sbin/ifup",
                                  "/usr/sbin/br2684ctl",
                                  "/usr/sbin/br2684ctld",
                                  "/usr/sbin/tavik_cmd.sh"};

// One write for each call, since tools in the background run side by side. grep never finds anything.
constexpr const char* kRecorder = "#!/bin/sh\n"
                                  "call=${0##*/}\n"
                                  "for word; do call=\"$call\x1f$word\"; done\n"
                                  "printf '%s\x1e' \"$call\" >> /calls\n"
                                  "[ \"${0##*/}\" != grep ]\n";

constexpr std::pair<const char*, const char*> kFiles[] = {
    {"/calls", ""},
    {"/dev/null", ""},
    {"/etc/config/network", "config interface 'stale'\n"},
    {"/etc/ppp/options", "noipdefault\n"},
    {"/etc/quagga/zebra.conf", ""},
    {"/proc/modules", "macvlan 12544 0 - Live 0x00000000\n"},
    {"/proc/sys/net/ipv4/conf/all/arp_ignore", ""},
    {"/proc/sys/net/ipv4/ip_forward", ""},
    {"/proc/tavik_cmd", ""},
    {"/proc/tavik_rgb_led", ""},
    {"/sys/class/net/eth1/mtu", "1500\n"},
};

void require(bool bDone, const std::string& sStep)
{
    if (!bDone)
        throw std::system_error(errno, std::generic_category(), sStep);
}

void writeFile(const fs::path& xPath, const std::string& sText)
{
    fs::create_directories(xPath.parent_path());
    require(static_cast<bool>(std::ofstream(xPath) << sText << std::flush), xPath);
}

void leaveNamespaces()
{
    const uid_t unUser = geteuid();
    const gid_t unGroup = getegid();
    // A root without the capability, as in a container, may still get it in a user namespace.
    if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) {
        require(unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) == 0, "unshare");
        writeFile("/proc/self/setgroups", "deny");
        writeFile("/proc/self/uid_map", "0 " + std::to_string(unUser) + " 1");
        writeFile("/proc/self/gid_map", "0 " + std::to_string(unGroup) + " 1");
    }
    require(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0, "private mounts");
}

void bindReadOnly(const std::string& sSource, const std::string& sTarget)
{
    struct statvfs xMount = {};
    require(mount(sSource.c_str(), sTarget.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                statvfs(sTarget.c_str(), &xMount) == 0,
            "bind " + sSource);
    // A user namespace may not drop the flags that the mount has already.
    const unsigned long unKept = xMount.f_flag & (MS_NOSUID | MS_NODEV);
    require(mount(nullptr, sTarget.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | unKept, nullptr) == 0,
            "read-only " + sSource);
}

void furnish(const std::string& sRoot)
{
    for (const char* psDirectory : kLibraryDirectories) {
        if (fs::is_directory(psDirectory)) {
            fs::create_directories(sRoot + psDirectory);
            bindReadOnly(psDirectory, sRoot + psDirectory);
        }
    }
    writeFile(sRoot + "/bin/sh", "");
    bindReadOnly("/bin/sh", sRoot + "/bin/sh");

    const auto fnAddTool = [](const std::string& sPath) {
        writeFile(sPath, kRecorder);
        fs::permissions(sPath, fs::perms::owner_all);
    };
    for (const char* psTool : kTools)
        fnAddTool(sRoot + psTool);
    fnAddTool(sRoot + "/bin/" + kIntruder);
    for (const auto& [psPath, psText] : kFiles)
        writeFile(sRoot + psPath, psText);
    fs::create_directories(sRoot + "/tmp/.uci");
}

// Returns only when this process is inside. All of it lives in a tmpfs that no other process can see.
void enter(const std::string& sRoot)
{
    leaveNamespaces();
    require(mount("tmpfs", sRoot.c_str(), "tmpfs", 0, "size=16m") == 0, "tmpfs");
    furnish(sRoot);

    struct stat xWanted = {};
    struct stat xActual = {};
    require(stat(sRoot.c_str(), &xWanted) == 0 && chroot(sRoot.c_str()) == 0 && chdir("/") == 0 &&
                stat("/", &xActual) == 0,
            "chroot");
    if (xActual.st_dev != xWanted.st_dev || xActual.st_ino != xWanted.st_ino || fs::exists("/proc/self") ||
        fs::exists("/etc/passwd"))
        throw std::runtime_error("chroot had no effect");

    // Commands in the background become this process's children, so that it can wait for them.
    require(prctl(PR_SET_CHILD_SUBREAPER, 1) == 0 && clearenv() == 0 && setenv("PATH", "/bin", 1) == 0,
            "process settings");
}

void waitForBackground()
{
    while (wait(nullptr) > 0) {
    }
}

int runInShell(const std::string& sCommand)
{
    const int nStatus = std::system(sCommand.c_str());
    // Otherwise a late "echo ... &" would race with the library's own writes.
    waitForBackground();
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : sim::kNotStarted;
}

int runChild(const std::string& sRoot, void* pvLibrary, const std::function<void(sim::Host&)>& fnBody)
{
    alarm(kTimeLimit);
    try {
        enter(sRoot);
    } catch (const std::exception& xError) {
        std::fprintf(stderr, "no private root: %s\n", xError.what());
        return kNoPrivateRoot;
    }

    try {
        sim::Host xHost(reinterpret_cast<sim::Entry>(dlsym(pvLibrary, "sl_network_handler")),
                        *static_cast<const xSlRegistration*>(dlsym(pvLibrary, "_sl_id")));
        xHost.platform().fnShell = runInShell;
        fnBody(xHost);
        EXPECT_EQ(xHost.platform().xHeap.liveBlocks(), 0U) << "the library leaked a list";
    } catch (const std::exception& xError) {
        ADD_FAILURE() << xError.what();
    }
    waitForBackground();
    return testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS;
}

} // namespace

void inPrivateRoot(const std::function<void(sim::Host&)>& fnBody)
{
    if (SL_CROSS_BUILD)
        GTEST_SKIP() << "there is no shell for the target";

    // Loaded out here, where libuci can be found. Loading runs none of the library's code.
    void* pvLibrary = dlopen(SL_LIBRARY, RTLD_NOW);
    ASSERT_NE(pvLibrary, nullptr) << dlerror();
    std::string sRoot = fs::absolute(fs::temp_directory_path() / "sl_root.XXXXXX");
    ASSERT_NE(mkdtemp(sRoot.data()), nullptr);

    std::fflush(nullptr);
    const pid_t nChild = fork();
    if (nChild == 0) {
        const int nExit = runChild(sRoot, pvLibrary, fnBody);
        std::fflush(nullptr);
        _exit(nExit);
    }
    int nStatus = -1;
    if (nChild > 0)
        waitpid(nChild, &nStatus, 0);
    rmdir(sRoot.c_str());
    dlclose(pvLibrary);

    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == kNoPrivateRoot) {
        ASSERT_EQ(std::getenv("CI"), nullptr) << "CI must be able to make a private root";
        GTEST_SKIP() << "a private root cannot be made here";
    }
    EXPECT_EQ(nStatus, 0) << "the run in the private root failed";
}

std::vector<sim::Words> takeCalls()
{
    waitForBackground();
    const std::string sCalls = sim::readTextFile("/calls");
    writeFile("/calls", "");

    std::vector<sim::Words> aCalls;
    for (const std::string_view sCall : sim::split(sCalls, '\x1e')) {
        const std::vector<std::string_view> asWords = sim::split(sCall, '\x1f');
        if (!sCall.empty())
            aCalls.emplace_back(asWords.begin(), asWords.end());
    }
    return aCalls;
}
