#pragma once
// Simulator tests share one process set-up: a private data folder and an in-memory store,
// made once per suite and removed after it.
#include <gtest/gtest.h>

#include <string>

#include "sim/session.h"

namespace pondara::test {

class SimProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(sim::PrepareProcess(error)) << error;
    }
    static void TearDownTestSuite() { sim::CleanUpProcess(); }
};

}  // namespace pondara::test
