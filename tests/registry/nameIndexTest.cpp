// The name index on its own: how texts split into names, what a query finds, and the
// sorted view, over names given directly.
#include "nameIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
