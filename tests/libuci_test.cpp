// Holds the libuci in use, real or stand-in, to the answers recorded from the real one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <uci.h>
}

namespace {

namespace fs = std::filesystem;

// One block of the answers file. The steps keep their escapes and run in file order against the
// same directory, so a later step sees what earlier ones left.
struct RecordedCase {
    std::string sName;
    std::vector<std::string> asSteps;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show a parameter by
// its name.
void PrintTo(const RecordedCase& xCase, std::ostream* pxStream)
{
    *pxStream << xCase.sName;
}

// Without the file there are no cases, which GoogleTest reports as a failure.
std::vector<RecordedCase> recordedCases()
{
    std::vector<RecordedCase> axCases;
    std::ifstream xFile(SL_SOURCE_DIR "/tests/data/libuci_answers.txt");
    for (std::string sLine; std::getline(xFile, sLine);) {
        // A step belongs to the latest case line. With no case yet, size() - 1 wraps to the
        // largest size_t and at() throws.
        if (sLine.starts_with("case "))
            axCases.push_back({sLine.substr(5), {}});
        else if (!sLine.empty() && sLine[0] != '#')
            axCases.at(axCases.size() - 1).asSteps.push_back(sLine);
    }
    return axCases;
}

// GoogleTest accepts only letters, digits and underscores here and needs unique names, so "a-b"
// becomes "a_b" and must not stand beside a case called "a b".
std::string caseName(const testing::TestParamInfo<RecordedCase>& xInfo)
{
    std::string sName;
    for (const char c : xInfo.param.sName)
        sName += isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return sName;
}

std::string unescape(const std::string& sText)
{
    std::string sPlain;
    for (size_t unAt = 0; unAt < sText.size(); ++unAt) {
        // The two strings pair up by index: for 't', find gives 1 and at(1) is the tab. An unknown
        // letter or a backslash at the end gives npos, which makes at() throw.
        if (sText[unAt] == '\\')
            sPlain += std::string_view("\n\t\a\\").at(std::string_view("nta\\").find(sText[++unAt]));
        else
            sPlain += sText[unAt];
    }
    return sPlain;
}

// Cuts at the first separator only, so later ones stay in the second part. Without a separator the
// whole text comes first and the second part is empty.
std::pair<std::string, std::string> splitAt(const std::string& sText, std::string_view sSeparator)
{
    const size_t unAt = sText.find(sSeparator);
    if (unAt == std::string::npos)
        return {sText, ""};
    return {sText.substr(0, unAt), sText.substr(unAt + sSeparator.size())};
}

std::string codeName(int nCode)
{
    switch (nCode) {
    case UCI_OK:
        return "OK";
    case UCI_ERR_INVAL:
        return "INVAL";
    case UCI_ERR_NOTFOUND:
        return "NOTFOUND";
    case UCI_ERR_PARSE:
        return "PARSE";
    case UCI_ERR_IO:
        return "IO";
    default:
        return std::to_string(nCode);
    }
}

std::string describe(const uci_ptr& xPtr)
{
    // A lookup can return UCI_OK for an element that does not exist, so this flag must be tested
    // before last, s or o is used.
    if ((xPtr.flags & uci_ptr::UCI_LOOKUP_COMPLETE) == 0)
        return "incomplete";
    if (xPtr.last->type == UCI_TYPE_PACKAGE)
        return "package";
    if (xPtr.last->type == UCI_TYPE_SECTION)
        return std::string("section ") + xPtr.s->type;
    return xPtr.o->type == UCI_TYPE_LIST ? "list" : std::string("string ") + xPtr.o->v.string;
}

std::string listPackages(uci_context* pxContext)
{
    char** ppsNames = nullptr;
    std::string sAnswer = codeName(uci_list_configs(pxContext, &ppsNames));
    for (char** ppsName = ppsNames; ppsName != nullptr && *ppsName != nullptr; ++ppsName)
        sAnswer.append(" ").append(*ppsName);
    // The names lie in the same block as the pointer array, so one free releases both.
    free(ppsNames);
    return sAnswer;
}

// The expression is taken by value because uci_lookup_ptr cuts it up in place and leaves xPtr
// pointing into it. It must outlive xPtr.
std::string call(uci_context* pxContext, const std::string& sVerb, std::string sExpression)
{
    uci_ptr xPtr = {};
    if (const int nRet = uci_lookup_ptr(pxContext, &xPtr, sExpression.data(), true); nRet != UCI_OK)
        return "lookup " + codeName(nRet);
    if (sVerb == "get")
        return describe(xPtr);
    if (sVerb == "commit") {
        // uci_commit takes the address because it may reload the package and change the pointer.
        // The unload has to use the updated one.
        const int nRet = uci_commit(pxContext, &xPtr.p, false);
        return codeName(nRet != UCI_OK ? nRet : uci_unload(pxContext, xPtr.p));
    }
    const std::map<std::string, int (*)(uci_context*, uci_ptr*)> xChanges = {
        {"set", uci_set}, {"add_list", uci_add_list}, {"delete", uci_delete}};
    const int nRet = xChanges.at(sVerb)(pxContext, &xPtr);
    // The save writes the change to the pending directory. Without it the change would vanish with
    // the context, and a later commit would find nothing.
    return codeName(nRet != UCI_OK ? nRet : uci_save(pxContext, xPtr.p));
}

class Libuci : public testing::Test {
protected:
    void SetUp() override
    {
        std::string sRoot = testing::TempDir() + "libuci.XXXXXX";
        // mkdtemp overwrites the six X characters in place, so the path is stored only after the
        // call.
        ASSERT_NE(mkdtemp(sRoot.data()), nullptr);
        m_xRoot = sRoot;
        fs::create_directory(confDir());
        write("network", "");
    }
    void TearDown() override { fs::remove_all(m_xRoot); }

    fs::path confDir() const { return m_xRoot / "config"; }

    void write(const std::string& sPackage, const std::string& sContent) const
    {
        std::ofstream(confDir() / sPackage) << sContent;
    }

    std::string read(const std::string& sPackage) const
    {
        std::ifstream xFile(confDir() / sPackage);
        // A missing file and an empty one give different answers.
        return xFile ? std::string(std::istreambuf_iterator<char>(xFile), {}) : "(no file)";
    }

    // Each call gets its own context, so state passes from step to step only through the files on
    // disk.
    std::string ask(const std::string& sVerb, const std::string& sArgument) const
    {
        const std::unique_ptr<uci_context, void (*)(uci_context*)> pxContext(uci_alloc_context(),
                                                                             uci_free_context);
        if (pxContext == nullptr || uci_set_confdir(pxContext.get(), confDir().c_str()) != UCI_OK ||
            uci_set_savedir(pxContext.get(), (m_xRoot / "pending").c_str()) != UCI_OK)
            return "(no context)";
        return sVerb == "list" ? listPackages(pxContext.get()) : call(pxContext.get(), sVerb, sArgument);
    }

    // For "get network.lan => section interface" the verb is "get", the argument "network.lan" and
    // the expected answer "section interface".
    void replay(const std::string& sStep) const
    {
        SCOPED_TRACE(sStep);
        const auto [sAction, sExpected] = splitAt(unescape(sStep), " => ");
        const auto [sVerb, sArgument] = splitAt(sAction, " ");
        if (sVerb == "write") {
            const auto [sPackage, sContent] = splitAt(sArgument, " ");
            write(sPackage, sContent);
        } else if (sVerb == "unlink") {
            EXPECT_TRUE(fs::remove(confDir() / sArgument));
        } else {
            EXPECT_EQ(sVerb == "file" ? read("network") : ask(sVerb, sArgument), sExpected);
        }
    }

private:
    fs::path m_xRoot;
};

class LibuciAnswers : public Libuci, public testing::WithParamInterface<RecordedCase> {};

TEST_P(LibuciAnswers, AreAsRecorded)
{
    // A case without steps would otherwise pass without testing anything.
    ASSERT_FALSE(GetParam().asSteps.empty());
    for (const std::string& sStep : GetParam().asSteps)
        replay(sStep);
}

INSTANTIATE_TEST_SUITE_P(Recorded, LibuciAnswers, testing::ValuesIn(recordedCases()), caseName);

TEST_F(Libuci, CommitReplacesTheFileAndKeepsItsMode)
{
    const fs::path xPath = confDir() / "network";
    const auto eMode = static_cast<fs::perms>(0640);
    fs::permissions(xPath, eMode);
    // The second link keeps the old file reachable. Writing in place would change it too, so
    // "before" staying empty shows that a new file took the name.
    fs::create_hard_link(xPath, confDir() / "before");

    ASSERT_EQ(ask("set", "network.lan=interface"), "OK");
    ASSERT_EQ(ask("commit", "network"), "OK");

    EXPECT_EQ(read("network"), "\nconfig interface 'lan'\n\n");
    EXPECT_EQ(read("before"), "");
    EXPECT_EQ(fs::status(xPath).permissions(), eMode);
    EXPECT_EQ(std::distance(fs::directory_iterator(confDir()), {}), 2) << "a temporary file was left";
}

TEST_F(Libuci, AHandWrittenFileIsRewrittenOnlyForAChange)
{
    // An earlier commit must leave nothing pending.
    ASSERT_EQ(ask("set", "network.old=interface"), "OK");
    ASSERT_EQ(ask("commit", "network"), "OK");
    const std::string sByHand = "# two routes\nconfig route\n option target a\n"
                                "config route\n option target \"b c\" # the second\n";
    write("network", sByHand);
    // With nothing pending, the commit must leave the comments and quoting as they were.
    ASSERT_EQ(ask("commit", "network"), "OK");
    EXPECT_EQ(read("network"), sByHand);

    ASSERT_EQ(ask("delete", "network.@route[0]"), "OK");
    // The pending delete has already moved the second route to index 0, so the metric lands on the
    // one with target 'b c'.
    ASSERT_EQ(ask("set", "network.@route[0].metric=1"), "OK");
    ASSERT_EQ(ask("commit", "network"), "OK");
    EXPECT_EQ(read("network"), "\nconfig route\n\toption target 'b c'\n\toption metric '1'\n\n");
}

} // namespace
