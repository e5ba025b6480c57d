#include "common/commands.h"

#include "platform/druma.h"

int runCommand(Str sCommand, Caller xCaller)
{
    // A status that the host never writes has to count as a failure.
    int nStatus = -1;
    if (druma_spawn(sCommand.c_str(), DRUMA_WAIT, &nStatus) != 0) {
        SL_LOG_FOR(xCaller, ERROR, "Spwaning Error :[%s]", sCommand.c_str());
        return -1;
    }
    if (nStatus < 0 || nStatus >= 128) {
        SL_LOG_FOR(xCaller, ERROR, "Command Failed :[Cmd:%s Exit Status:%d]", sCommand.c_str(), nStatus);
        return -1;
    }
    return 0;
}

ShellWord shellWord(const Value& sText)
{
    if (!sText.empty() && isAlnumOr(sText, "_,:=+-"))
        return sText;

    // The longest text, all of it quotes, still fits with the closing quote.
    static_assert(4 * Value::kMaxLength + 2 <= ShellWord::kMaxLength);
    ShellWord sWord = "'";
    for (const char* psAt = sText.c_str(); *psAt != '\0'; ++psAt) {
        const char sChar[] = {*psAt, '\0'};
        sWord.append(*psAt == '\'' ? "'\\''" : sChar);
    }
    sWord.append("'");
    return sWord;
}

int sl_initNetwork()
{
    ProcdService xService = {};
    xService.bEnable = 1;
    copyText(xService.sName, sizeof xService.sName - 1, "netifd");
    copyText(xService.sCommand, sizeof xService.sCommand - 1, "netifd");
    return druma_procdSpawn("start", &xService);
}

int sl_reloadNetwork()
{
    return runCommand("ubus call network reload");
}
