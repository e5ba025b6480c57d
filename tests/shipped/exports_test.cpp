// What the shipped file offers and needs. The entry is never called here.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <link.h>

#include "host/words.h"

using namespace testing;

namespace {

constexpr const char* kExports[] = {
    "sl_network_handler", "sl_handleNetworkNotify", "_sl_id",           "supported", "depends", "notify",
    "pxSlToCall",         "unvandrelLogLevel",      "unvandrelLogType", "xCpuConf"};

// The library has this program's word size and byte order.
class ShippedFileTest : public Test {
protected:
    ShippedFileTest()
    {
        const auto xHeader = at<ElfW(Ehdr)>(0);
        const auto aSections = table<ElfW(Shdr)>(xHeader.e_shoff, xHeader.e_shnum * sizeof(ElfW(Shdr)));
        for (const auto& xSection : aSections) {
            if (xSection.sh_type == SHT_DYNSYM)
                readSymbols(xSection, aSections.at(xSection.sh_link));
            if (xSection.sh_type == SHT_DYNAMIC)
                readNeeded(xSection, aSections.at(xSection.sh_link));
        }
    }

    sim::Words asDefined;
    sim::Words asUndefined;
    sim::Words asNeeded;

private:
    template <class Item>
    Item at(size_t unOffset) const
    {
        Item xItem = {};
        m_sFile.copy(reinterpret_cast<char*>(&xItem), sizeof xItem, unOffset);
        return xItem;
    }

    template <class Item>
    std::vector<Item> table(size_t unOffset, size_t unSize) const
    {
        std::vector<Item> aItems;
        for (size_t unAt = 0; unAt < unSize; unAt += sizeof(Item))
            aItems.push_back(at<Item>(unOffset + unAt));
        return aItems;
    }

    void readSymbols(const ElfW(Shdr) & xSymbols, const ElfW(Shdr) & xNames)
    {
        for (const auto& xSymbol : table<ElfW(Sym)>(xSymbols.sh_offset, xSymbols.sh_size)) {
            if (ELF32_ST_BIND(xSymbol.st_info) != STB_LOCAL)
                (xSymbol.st_shndx == SHN_UNDEF ? asUndefined : asDefined)
                    .emplace_back(&m_sFile.at(xNames.sh_offset + xSymbol.st_name));
        }
    }

    void readNeeded(const ElfW(Shdr) & xDynamic, const ElfW(Shdr) & xNames)
    {
        for (const auto& xEntry : table<ElfW(Dyn)>(xDynamic.sh_offset, xDynamic.sh_size)) {
            if (xEntry.d_tag == DT_NEEDED)
                asNeeded.emplace_back(&m_sFile.at(xNames.sh_offset + xEntry.d_un.d_val));
        }
    }

    const std::string m_sFile = sim::readTextFile(SL_LIBRARY);
};

TEST_F(ShippedFileTest, ExportsExactlyWhatTheHostLooksUp)
{
    EXPECT_THAT(asDefined, UnorderedElementsAreArray(kExports));
}

TEST_F(ShippedFileTest, NeedsOnlyTheCLibraryAndLibuci)
{
    // The loader is part of the C library; on some processors it holds the stack protector's word.
    std::erase_if(asNeeded, [](const std::string& sName) { return Value(sName, ContainsRegex("^ld[-.]")); });
    EXPECT_THAT(asNeeded, UnorderedElementsAre(StartsWith("libc.so"), StartsWith("libuci.so")));

    EXPECT_THAT(asUndefined, Contains("druma_spawn"));
    // This one is the C library's.
    std::erase(asUndefined, "__cxa_finalize");
    EXPECT_THAT(asUndefined, Each(Not(ContainsRegex("^(_Z|__cxa_|__gxx_|_Unwind_|__dynamic_cast)"))));
}

TEST_F(ShippedFileTest, LoadsIntoAHostAndPublishesItsRegistration)
{
    ASSERT_EQ(dlsym(RTLD_DEFAULT, "sl_network_handler"), nullptr) << "the host holds a copy of the library";
    void* pvLibrary = dlopen(SL_LIBRARY, RTLD_NOW);
    ASSERT_NE(pvLibrary, nullptr) << dlerror();

    const auto* pxRegistration = static_cast<const xSlRegistration*>(dlsym(pvLibrary, "_sl_id"));
    ASSERT_NE(pxRegistration, nullptr);
    EXPECT_STREQ(pxRegistration->psName, "sl_network");
    EXPECT_EQ(pxRegistration->unSupportedCount, 55U);
    EXPECT_EQ(pxRegistration->ppsSupported, dlsym(pvLibrary, "supported"));
    EXPECT_EQ(pxRegistration->ppsDepends, dlsym(pvLibrary, "depends"));
    EXPECT_EQ(pxRegistration->punNotify, dlsym(pvLibrary, "notify"));
    EXPECT_EQ(dlclose(pvLibrary), 0);
}

} // namespace
