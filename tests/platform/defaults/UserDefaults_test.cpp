// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../value/ValueFixtures.h"
#include "TestSupport.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/files/Folders.h"
#include "foundation/value/PropertyList.h"

using namespace pf;

namespace {
std::string uniqueSuite(const char* name) {
    static int n = 0;
    return std::string("test.") + name + "." + std::to_string(++n);
}
}  // namespace

TEST(UserDefaults, ValuesPersistAcrossAReloadOfTheFile) {
    std::string suite = uniqueSuite("persist");
    Value nested = pf::testing::nestedValue();
    {
        auto d = std::make_shared<UserDefaults>(suite);
        d->setObject(Value("hello"), "s");
        d->setInteger(-42, "i");
        d->setBool(true, "b");
        d->setDouble(2.75, "d");
        d->setObject(nested, "nested");
        d->setObject(Value(Data::fromString("raw")), "data");
        ASSERT_TRUE(d->synchronize());
        EXPECT_EQ(d->filePath(), folders::configDir() + "/" + suite + ".plist");
    }
    std::ifstream in(folders::configDir() + "/" + suite + ".plist");
    std::string head(64, '\0');
    in.read(head.data(), 64);
    EXPECT_NE(head.find("<?xml"), std::string::npos);

    auto d = std::make_shared<UserDefaults>(suite);
    EXPECT_EQ(d->stringForKey("s"), "hello");
    EXPECT_EQ(d->integerForKey("i"), -42);
    EXPECT_TRUE(d->boolForKey("b"));
    EXPECT_DOUBLE_EQ(d->doubleForKey("d"), 2.75);
    EXPECT_TRUE(pf::testing::sameInOrder(d->objectForKey("nested"), nested));
    EXPECT_EQ(d->dataForKey("data"), Data::fromString("raw"));
    EXPECT_TRUE(d->dictionaryForKey("nested"));
    EXPECT_FALSE(d->arrayForKey("nested"));
}

TEST(UserDefaults, ChangesAreWrittenWithoutSynchronize) {
    std::string suite = uniqueSuite("later");
    auto d = std::make_shared<UserDefaults>(suite);
    d->setInteger(7, "launches");
    ASSERT_TRUE(lunvex::test::waitFor([&] {
        return UserDefaults(suite).integerForKey("launches") == 7;
    }, 10));
}

TEST(UserDefaults, RegistrationDefaultsApplyUntilAValueIsSet) {
    std::string suite = uniqueSuite("register");
    auto d = std::make_shared<UserDefaults>(suite);
    d->registerDefaults({{"fontSize", Value(16)}, {"theme", Value("light")}, {"flag", Value("YES")}});
    EXPECT_EQ(d->integerForKey("fontSize"), 16);
    EXPECT_EQ(d->stringForKey("theme"), "light");
    EXPECT_TRUE(d->boolForKey("flag"));
    d->setObject(Value("dark"), "theme");
    EXPECT_EQ(d->stringForKey("theme"), "dark");
    d->removeObjectForKey("theme");
    EXPECT_EQ(d->stringForKey("theme"), "light");
    d->setObject(Value("dark"), "theme");
    ASSERT_TRUE(d->synchronize());
    // Registration defaults are never written.
    auto again = std::make_shared<UserDefaults>(suite);
    EXPECT_EQ(again->integerForKey("fontSize"), 0);
    EXPECT_EQ(again->stringForKey("theme"), "dark");
}

TEST(UserDefaults, TypedReadsConvertLikeThePlatform) {
    auto d = std::make_shared<UserDefaults>(uniqueSuite("typed"));
    d->setObject(Value("12.5"), "text");
    d->setInteger(3, "number");
    d->setObject(Value(Array{Value("a"), Value(1)}), "mixed");
    EXPECT_EQ(d->integerForKey("text"), 12);
    EXPECT_DOUBLE_EQ(d->doubleForKey("text"), 12.5);
    EXPECT_EQ(d->stringForKey("number"), "3");
    EXPECT_FALSE(d->stringForKey("mixed"));
    EXPECT_TRUE(d->arrayForKey("mixed"));
    EXPECT_FALSE(d->stringArrayForKey("mixed"));
    EXPECT_EQ(d->integerForKey("missing"), 0);
    EXPECT_FALSE(d->boolForKey("mixed"));
    // Values without a property-list form are refused and change nothing.
    EXPECT_FALSE(d->setObject(Value(Array{Value()}), "number"));
    EXPECT_EQ(d->integerForKey("number"), 3);
}

TEST(UserDefaults, ChangesNotifyObserversOfTheKey) {
    std::string suite = uniqueSuite("observe");
    auto d = std::make_shared<UserDefaults>(suite);
    std::vector<std::pair<Value, Value>> seen;
    d->addObserver("k", [&](Object&, const KeyChange& c) { seen.emplace_back(c.oldValue, c.newValue); });
    d->setInteger(1, "k");
    d->setInteger(2, "k");
    d->setInteger(5, "other");
    d->removeObjectForKey("k");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(Value(), Value(1)));
    EXPECT_EQ(seen[1], std::make_pair(Value(1), Value(2)));
    EXPECT_EQ(seen[2], std::make_pair(Value(2), Value()));

    // A change written by another instance shows on synchronize, and is heard.
    ASSERT_TRUE(d->synchronize());
    {
        auto other = std::make_shared<UserDefaults>(suite);
        other->setInteger(9, "k");
        ASSERT_TRUE(other->synchronize());
    }
    seen.clear();
    EXPECT_TRUE(d->synchronize());
    EXPECT_EQ(d->integerForKey("k"), 9);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, Value(9));
}

TEST(UserDefaults, SuiteNamesStayInsideTheConfigurationFolder) {
    UserDefaults d("../../escape/attempt");
    EXPECT_EQ(std::filesystem::path(d.filePath()).parent_path(), std::filesystem::path(folders::configDir()));
    UserDefaults dots("..");
    EXPECT_EQ(dots.domain(), UserDefaults::standardDomain());
}

TEST(UserDefaults, DamagedFileReadsAsEmpty) {
    std::string suite = uniqueSuite("damaged");
    std::filesystem::create_directories(folders::configDir());
    std::ofstream(folders::configDir() + "/" + suite + ".plist") << "<plist><dict><key>x";
    auto d = std::make_shared<UserDefaults>(suite);
    EXPECT_TRUE(d->objectForKey("x").isNull());
    d->setInteger(1, "x");
    ASSERT_TRUE(d->synchronize());
    EXPECT_EQ(UserDefaults(suite).integerForKey("x"), 1);
}

TEST(UserDefaults, ConcurrentWritersAndReaders) {
    std::string suite = uniqueSuite("threads");
    auto d = std::make_shared<UserDefaults>(suite);
    std::atomic<int> heard{0};
    d->addObserver("k0", [&](Object&, const KeyChange&) { ++heard; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                d->setInteger(i, "k" + std::to_string(t));
                (void)d->integerForKey("k" + std::to_string((t + 1) % 4));
                if (i % 50 == 0) d->synchronize();
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(heard.load(), 200);
    ASSERT_TRUE(d->synchronize());
    auto again = std::make_shared<UserDefaults>(suite);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(again->integerForKey("k" + std::to_string(t)), 199);
}
