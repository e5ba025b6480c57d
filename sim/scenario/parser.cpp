// How a scenario is written.
#include "scenario/scenario.h"

#include "host/errors.h"

namespace sim {

// The parser never reads this text, so a change to kVerbs has to be repeated here by hand.
const char* const kScenarioSyntax = R"(Requests:
  init, uninit                 start and stop the library
  boot                         init, the example board's interface registration, and /tmp/init_done
  get PATH                     ask for the objects at and below PATH
  notify ID NAME=VALUE...      deliver a notification; ID is a number or a name such as WAN_MODE_CHANGE
  tick [COUNT]                 let the LED timer fire, if it is registered
  web, host, server            a modification from the web interface, the host itself or the management
                               server. Its objects follow, on the same line or one on each further line:
    add TABLE NAME=VALUE...      a new instance; give it an Alias to name it in place of its number
    set PATH NAME=VALUE...
    delete PATH

The library's surroundings:
  store PATH NAME=VALUE...     put values into the database, making the object if need be
  forget PATH                  take an object out of the database
  write FILE [LINE...]         write a file of the gateway
  remove FILE
  route NETWORK MASK IFNAME    add a route to the kernel's table
  traffic IFNAME NAME=COUNT... set an interface's counters, named as in a Stats object
  restart [keep-groups]        switch off and on, up to just before init: /tmp, the hardware groups
                               and what the library flagged with 0x400 are forgotten. With
                               keep-groups, the host keeps the groups

A line that begins with NAME=VALUE continues the line before it. Quote blanks with "..." (which knows \n)
or '...'. A comment begins with #.
)";

namespace {

constexpr size_t kAny = SIZE_MAX;

// What the parser must know of a command. A unOrigin other than 0 marks a head that objects may
// follow, and a unOper other than 0 marks such an object; a command with neither stands alone.
struct Verb {
    std::string_view sName;
    size_t unMinArguments;
    size_t unMaxArguments;
    bool bTakesValues;
    // The origin of a modification, or the operation of an object.
    uint32_t unOrigin = 0;
    uint32_t unOper = 0;
};

// The two numbers are the fewest and the most arguments; NAME=VALUE words are not counted among
// them.
constexpr Verb kVerbs[] = {
    {"init", 0, 0, false},
    {"uninit", 0, 0, false},
    {"boot", 0, 0, false},
    {"get", 1, 1, false},
    {"notify", 1, 1, true},
    {"tick", 0, 1, false},
    {"web", 0, 0, false, WEB},
    {"host", 0, 0, false, TOLVD},
    {"server", 0, 0, false, TR69},
    {"add", 1, 1, true, 0, OBJ_ADD},
    {"set", 1, 1, true, 0, OBJ_MODIFY},
    {"delete", 1, 1, false, 0, OBJ_DEL},
    {"store", 1, 1, true},
    {"forget", 1, 1, false},
    {"write", 1, kAny, false},
    {"remove", 1, 1, false},
    {"route", 3, 3, false},
    {"traffic", 1, 1, true},
    {"restart", 0, 1, false},
};

const Verb& verbOf(const std::string& sName)
{
    for (const Verb& xVerb : kVerbs) {
        if (xVerb.sName == sName)
            return xVerb;
    }
    throw Error("unknown command \"" + sName + '"');
}

Clause toClause(const Words& asWords, int nLine)
{
    const Verb& xVerb = verbOf(asWords[0]);
    Clause xClause = {nLine, asWords[0], {}, {}};
    for (size_t unAt = 1; unAt < asWords.size(); ++unAt) {
        // Arguments are filled up to the maximum before any word counts as a value. "set P A=1
        // B=2" has a maximum of one, so P is the argument and the others are values; "write" has
        // no limit and takes every word as an argument.
        if (xClause.asArguments.size() < xVerb.unMaxArguments)
            xClause.asArguments.push_back(asWords[unAt]);
        else if (xVerb.bTakesValues)
            xClause.aValues.push_back(toField(asWords[unAt]));
        else
            throw Error("too many arguments for " + xClause.sVerb);
    }
    if (xClause.asArguments.size() < xVerb.unMinArguments)
        throw Error("too few arguments for " + xClause.sVerb);
    return xClause;
}

// Good for one text: the line number and the statements carry on from line to line, and later
// lines may still add to the last statement.
class Parser {
public:
    explicit Parser(const std::string& sSource) : m_sSource(sSource) {}

    std::vector<Statement> parse(std::string_view sText)
    {
        // Blank lines and comments are counted too, so the number agrees with the source. As the
        // text is split first, quotes cannot reach over a line's end.
        for (const std::string_view sLine : split(sText, '\n'))
            atLine(m_sSource, ++m_nLine, [&] { readLine(trim(sLine)); });
        return m_aStatements;
    }

private:
    void readLine(std::string_view sLine)
    {
        if (sLine.starts_with('#')) {
            // Comment lines gather here for the statement right below them. Any other line, even a
            // blank one, clears them, so a comment that stands apart or above an object line is
            // dropped.
            m_sComment += std::string(sLine) + '\n';
            return;
        }
        const Words asWords = takeLine(sLine);
        if (!asWords.empty())
            readWords(asWords);
        m_sComment.clear();
    }

    void readWords(const Words& asWords)
    {
        // This comes before verbOf, which would reject NAME=VALUE as an unknown command.
        if (asWords[0].find('=') != std::string::npos) {
            continueClause(asWords);
        } else if (verbOf(asWords[0]).unOper != 0) {
            addObject(asWords);
        } else if (verbOf(asWords[0]).unOrigin != 0 && asWords.size() > 1) {
            // "web set P A=1" is read as if "web" and "set P A=1" stood on two lines. The inner
            // call has a single word and so cannot come back to this branch.
            readWords({asWords[0]});
            addObject({asWords.begin() + 1, asWords.end()});
        } else {
            m_aStatements.push_back({m_sSource, m_sComment, toClause(asWords, m_nLine), {}});
        }
    }

    void addObject(const Words& asWords)
    {
        // Matters for the words after a head on the same line: "web get P" fails here.
        if (verbOf(asWords[0]).unOper == 0)
            throw Error("expected add, set or delete");
        if (m_aStatements.empty() || m_aStatements.back().origin() == 0)
            throw Error(asWords[0] + " must follow web, host or server");
        m_aStatements.back().aObjects.push_back(toClause(asWords, m_nLine));
    }

    void continueClause(const Words& asWords)
    {
        if (m_aStatements.empty())
            throw Error("these values belong to nothing");
        Statement& xLast = m_aStatements.back();
        // Values belong to the object read last, or to the head while there is none. After "web"
        // and "set P A=1", a line "B=2" adds to the set; right after "web" it is an error, as web
        // takes no values.
        Clause& xClause = xLast.aObjects.empty() ? xLast.xHead : xLast.aObjects.back();
        if (!verbOf(xClause.sVerb).bTakesValues)
            throw Error(xClause.sVerb + " takes no values");
        for (const std::string& sWord : asWords)
            xClause.aValues.push_back(toField(sWord));
    }

    // Only a reference, so the source's name must outlive the parser.
    const std::string& m_sSource;
    int m_nLine = 0;
    std::string m_sComment;
    std::vector<Statement> m_aStatements;
};

} // namespace

// Gives 0 for a statement that is no modification.
uint32_t Statement::origin() const
{
    return verbOf(xHead.sVerb).unOrigin;
}

Records Statement::records() const
{
    Records aRecords;
    for (const Clause& xObject : aObjects)
        aRecords.push_back({xObject.asArguments[0], verbOf(xObject.sVerb).unOper, xObject.aValues});
    return aRecords;
}

std::vector<Statement> parseScenario(std::string_view sText, const std::string& sSource)
{
    return Parser(sSource).parse(sText);
}

Records records(std::string_view sText)
{
    // The head in front lets the text begin with an object, on this line or the next. Further
    // objects join the same statement, while any other command on a later line begins a second one
    // and is caught by the count.
    const std::vector<Statement> aStatements = parseScenario("web " + std::string(sText), "records");
    if (aStatements.size() != 1)
        throw Error("records: expected only add, set and delete");
    return aStatements.front().records();
}

} // namespace sim
