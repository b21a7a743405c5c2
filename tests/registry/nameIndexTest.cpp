// The name index on its own: how texts split into names, what a query finds, and the
// sorted view, over names given directly.
#include "nameIndex.h"

#include <gtest/gtest.h>

#include <glExtension.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "letterCase.h"

using glExtensionInternal::nameIndex;

namespace {

std::vector<std::string> gathered(const nameIndex& index)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < index.size(); ++i)
        names.emplace_back(index.nameAt(i));
    return names;
}

// Every name ends with a NUL in the block, for the C interface.
void expectTerminated(const nameIndex& index)
{
    for (std::size_t i = 0; i < index.size(); ++i)
        EXPECT_EQ(index.nameAt(i).data()[index.nameAt(i).size()], '\0') << "name " << i;
}

} // namespace

TEST(nameIndexTest, splitsAtEverySpaceKeepingEmptyNamesButNoTrailingOne)
{
    struct splitCase {
        std::vector<std::string_view> whole;
        std::vector<std::string_view> texts;
        std::vector<std::string> names;
    };
    // Long enough in places that the eight-byte scan meets spaces in a word and at its edges.
    const splitCase cases[] = {
        {{}, {"GL_A  GL_B "}, {"GL_A", "", "GL_B"}},
        {{}, {" GL_A"}, {"", "GL_A"}},
        {{}, {""}, {}},
        {{}, {"   "}, {"", "", ""}},
        {{}, {"GL_ARB_one GL_EXT_two_long_name  GL_x"}, {"GL_ARB_one", "GL_EXT_two_long_name", "", "GL_x"}},
        {{"GL_Z", "GL_EXT_by_index"}, {"GL_Y GL_X", ""}, {"GL_Z", "GL_EXT_by_index", "GL_Y", "GL_X"}},
        {{""}, {"GL_W"}, {"", "GL_W"}},
    };
    for (const splitCase& c : cases) {
        nameIndex index;
        if (c.texts.size() == 1)
            index.gather(c.whole, {c.texts[0]});
        else
            index.gather(c.whole, {c.texts[0], c.texts[1]});
        index.index([](const char*, std::size_t) {});
        EXPECT_EQ(gathered(index), c.names) << "texts begin \"" << c.texts[0] << "\"";
        expectTerminated(index);
    }
}

TEST(nameIndexTest, findsNamesIgnoringTheCaseOfLettersOnly)
{
    nameIndex index;
    const std::string longName = "GL_EXT_a_name_longer_than_sixteen_bytes";
    index.gather({}, {"GL_ARB_sync GL_EXT_x " + longName + " GL_é_Ü"});
    index.index([](const char*, std::size_t) {});

    for (std::string_view hit : {"GL_ARB_sync", "gl_arb_SYNC", "GL_EXT_x", "gl_ext_X",
                                 "GL_EXT_A_NAME_LONGER_THAN_SIXTEEN_BYTES", "GL_é_Ü", "gl_é_Ü"})
        EXPECT_TRUE(index.holds(hit)) << hit;
    // Near misses: a byte more or less, a prefix, a changed last byte of a long name,
    // and bytes above ASCII, which are not folded.
    for (std::string_view miss : {"", "GL_ARB_syn", "GL_ARB_sync_", "GL_EXT", "GL_EXT_y", " GL_EXT_x",
                                  "GL_EXT_a_name_longer_than_sixteen_bytez", "GL_É_Ü", "GL_é_ü"})
        EXPECT_FALSE(index.holds(miss)) << miss;
}

namespace {

// Indexes names listed as one space-separated string.
void indexNames(nameIndex& index, const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + ' ';
    index.gather({}, {text});
    index.index([](const char*, std::size_t) {});
}

} // namespace

TEST(nameIndexTest, findsEveryNameOfEverySizeAndNoneWithOneByteChanged)
{
    // A name of each size from 1 to 70 bytes, across the sizes where a query's words
    // are read differently (8, 16, 32 and 48 bytes).
    std::vector<std::string> sized;
    for (std::size_t size = 1; size <= 70; ++size) {
        std::string name = "GL_Ab";
        while (name.size() < size)
            name += static_cast<char>(name.size() % 2 ? 'a' + name.size() % 26 : 'A' + name.size() % 26);
        sized.push_back(name.substr(0, size));
    }
    // With made-up ones to 2048 in all, which fill the index's 4096 slots half, so
    // that runs of slots reach the last slot and go on from the first, where a probe
    // reads the copies of the first slots; sixteen sets of them, as where the runs
    // fall depends on the names and the process's seed.
    for (int set = 0; set < 16; ++set) {
        std::vector<std::string> listed = sized;
        for (int i = 0; listed.size() < 2048; ++i)
            listed.push_back("GL_MADE_up_" + std::to_string(set) + "_" + std::to_string(i * 7919));
        nameIndex index;
        indexNames(index, listed);
        ASSERT_EQ(index.distinctCount(), listed.size());
        for (const std::string& name : listed) {
            ASSERT_TRUE(index.holds(name)) << name;
            ASSERT_TRUE(index.holds(caseSwapped(name))) << name;
            ASSERT_TRUE(index.holds(glExtension::toLower(name))) << name;
        }
        if (set > 0)
            continue;
        // Each name of the first 70 with one byte changed, at every place: to a byte
        // that no case folding reaches, and from a letter to the same letter beyond
        // ASCII's range of folding ('A' + 0x80).
        for (std::size_t n = 0; n < sized.size(); ++n)
            for (std::size_t at = 0; at < sized[n].size(); ++at)
                for (const char changed : {'#', static_cast<char>(sized[n][at] | 0x80)}) {
                    std::string near = sized[n];
                    near[at] = changed;
                    EXPECT_FALSE(index.holds(near)) << sized[n] << " changed at " << at;
                }
        // And with the bit that sets a letter's case flipped at each byte: at a letter
        // the same name in the other case, at '_' another name (DEL).
        for (const std::string& name : sized)
            for (std::size_t at = 0; at < name.size(); ++at) {
                std::string flipped = name;
                flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
                const bool letter = (name[at] | 0x20) >= 'a' && (name[at] | 0x20) <= 'z';
                EXPECT_EQ(index.holds(flipped), letter) << name << " flipped at " << at;
            }
    }
}

// Bytes beside the letters that differ from another byte only in the bit that sets a
// letter's case ('@' and '`', '[' and '{', '^' and '~', '_' and DEL) are other names,
// in names of each way a query is read (up to 16, 32 and 48 bytes).
TEST(nameIndexTest, caseIsIgnoredForLettersOnly)
{
    const std::vector<std::string> listed = {"GL_x@y[z^", "GL_{|}~_x@y[z^AbCdEfGh",
                                             "GL_x@y[z^_GL_x@y[z^_GL_x@y[z^_AbCd"};
    nameIndex index;
    indexNames(index, listed);
    for (const std::string& name : listed) {
        EXPECT_TRUE(index.holds(glExtension::toLower(name))) << name;
        EXPECT_TRUE(index.holds(caseSwapped(name))) << name;
        for (std::size_t at = 0; at < name.size(); ++at) {
            const char c = name[at];
            if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
                continue;
            std::string other = name;
            other[at] = static_cast<char>(c ^ 0x20);
            EXPECT_FALSE(index.holds(other)) << name << " at " << at;
        }
    }
}

TEST(nameIndexTest, indexesRepeatsOnceAndShowsEveryNameToTheCaller)
{
    nameIndex index;
    index.gather({"GL_EXT_one"}, {"GL_EXT_one gl_ext_ONE  GL_EXT_two GL_EXT_one"});
    std::vector<std::string> seen;
    index.index([&seen](const char* text, std::size_t size) { seen.emplace_back(text, size); });

    // Every non-empty name is shown, repeats included, in the order gathered.
    EXPECT_EQ(seen, (std::vector<std::string>{"GL_EXT_one", "GL_EXT_one", "gl_ext_ONE", "GL_EXT_two",
                                              "GL_EXT_one"}));
    // The repeats in any case, and the empty name, hold no slot of their own.
    EXPECT_EQ(index.distinctCount(), 2u);
    EXPECT_TRUE(index.holds("GL_EXT_ONE"));
    EXPECT_TRUE(index.holds("gl_ext_two"));
    EXPECT_EQ(index.size(), 6u);
}

TEST(nameIndexTest, sortedViewKeepsRepeatsInByteOrder)
{
    nameIndex index;
    index.gather({"GL_b"}, {"GL_a GL_B GL_b  GL_a"});
    index.index([](const char*, std::size_t) {});
    registryLock making;
    const std::vector<std::string_view>& sorted = index.sortedNames(making);
    EXPECT_EQ(std::vector<std::string>(sorted.begin(), sorted.end()),
              (std::vector<std::string>{"", "GL_B", "GL_a", "GL_a", "GL_b", "GL_b"}));
    // Made once: a second ask gives the same view.
    EXPECT_EQ(&index.sortedNames(making), &sorted);
}

TEST(nameIndexTest, sameAsComparesTheGatheredNames)
{
    const auto made = [](std::string_view text) {
        auto index = std::make_unique<nameIndex>();
        index->gather({}, {text});
        return index;
    };
    EXPECT_TRUE(made("GL_A GL_B")->sameAs(*made("GL_A GL_B")));
    EXPECT_TRUE(made("")->sameAs(*made("")));
    EXPECT_FALSE(made("GL_A GL_B")->sameAs(*made("GL_A GL_C")));
    EXPECT_FALSE(made("GL_A GL_B")->sameAs(*made("GL_A GL_BC")));
    EXPECT_FALSE(made("")->sameAs(*made("GL_A")));
}
