#include "engine/base/SingleInstance.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// A polymorphic base first, as components have.
struct Before {
    virtual ~Before() = default;
    int padding = 0;
};

class Solo : public Before, public SingleInstance<Solo> {
  public:
    ~Solo() override { seenWhileDying = GetInstance(); }
    static inline const Solo* seenWhileDying = nullptr;
};

TEST(SingleInstance, TheLatestMadeUntilItGoesAndNoneAfter) {
    EXPECT_EQ(Solo::GetInstance(), nullptr);
    auto first = std::make_unique<Solo>();
    EXPECT_EQ(Solo::GetInstance(), first.get());
    auto second = std::make_unique<Solo>();
    EXPECT_EQ(Solo::GetInstance(), second.get());

    first.reset();  // an older one going leaves the newer in place
    EXPECT_EQ(Solo::seenWhileDying, second.get());
    EXPECT_EQ(Solo::GetInstance(), second.get());

    auto third = std::make_unique<Solo>();
    const Solo* dying = third.get();
    third.reset();  // the latest going leaves none, not the one before it
    EXPECT_EQ(Solo::seenWhileDying, dying);  // its destructor still reaches it
    EXPECT_EQ(Solo::GetInstance(), nullptr);
    second.reset();
    EXPECT_EQ(Solo::GetInstance(), nullptr);
}

class Deferred : public SingleInstance<Deferred> {
  public:
    Deferred() : SingleInstance(Later{}) {}
    void ComeUp() { BecomeInstance(); }
};

TEST(SingleInstance, OneMadeLaterIsTheInstanceOnlyOnceItComesUp) {
    Deferred running;
    running.ComeUp();
    Deferred refused;  // never comes up
    EXPECT_EQ(Deferred::GetInstance(), &running);
    { Deferred gone; }  // nor does its going clear the running one
    EXPECT_EQ(Deferred::GetInstance(), &running);
}

}  // namespace
}  // namespace engine
