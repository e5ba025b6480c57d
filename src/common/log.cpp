#include "common/log.h"

#include "common/os.h"

namespace {

constexpr uint16_t kToSyslog = 0x1;
constexpr uint16_t kToConsole = 0x2;
constexpr const char* kPlain = "\033[0m";

struct Style {
    const char* psColour;
    const char* psWord;
};

Style styleOf(Severity eSeverity)
{
    switch (eSeverity) {
    case Severity::CRITICAL:
        return {"\033[31m", "CRITICAL"};
    case Severity::ERROR:
        return {"\033[38;5;214m", "ERROR"};
    case Severity::INFO:
        return {kPlain, "INFO"};
    default:
        return {kPlain, "DEBUG"};
    }
}

__attribute__((format(printf, 2, 0))) void sl_printConsoleLog(Style xStyle, const char* psFormat,
                                                              va_list xArgs)
{
    char sTime[50] = "";
    const time_t nNow = os::now();
    tm xLocal;
    if (localtime_r(&nNow, &xLocal) != nullptr)
        strftime(sTime, sizeof sTime, "%d-%m-%Y %T", &xLocal);

    FILE* pxConsole = os::console();
    fprintf(pxConsole, "%s<%s> [%s] ", xStyle.psColour, sTime, xStyle.psWord);
    vfprintf(pxConsole, psFormat, xArgs);
    fputs(kPlain, pxConsole);
    fflush(pxConsole);
}

} // namespace

void writeLog(Severity eSeverity, const char* psFormat, ...)
{
    va_list xArgs;
    if ((unvandrelLogType & kToSyslog) != 0) {
        va_start(xArgs, psFormat);
        os::writeSyslog(static_cast<int>(eSeverity), psFormat, xArgs);
        va_end(xArgs);
    }
    if ((unvandrelLogType & kToConsole) != 0) {
        va_start(xArgs, psFormat);
        sl_printConsoleLog(styleOf(eSeverity), psFormat, xArgs);
        va_end(xArgs);
    }
}

void printPlain(const char* psFormat, ...)
{
    va_list xArgs;
    va_start(xArgs, psFormat);
    vfprintf(os::console(), psFormat, xArgs);
    va_end(xArgs);
}
