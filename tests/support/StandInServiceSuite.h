// The base of a suite whose tests share one stand-in service: started
// before the suite's first test and stopped after its last. A fixture that
// derives from it checks in its SetUp that the service came up:
//   ASSERT_TRUE(sStartError.empty()) << sStartError;
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/StandInService.h"

class StandInServiceSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartSuiteService(); }
  static void TearDownTestSuite() { StopSuiteService(); }

  // For a suite's own SetUpTestSuite: the service with extra command-line
  // arguments.
  static void StartSuiteService(const std::vector<std::string>& aArguments = {});
  static void StopSuiteService();

  // The suite's service, from SetUpTestSuite to TearDownTestSuite.
  static std::unique_ptr<StandInService> sService;
  // Empty when the service came up; otherwise why it did not.
  static std::string sStartError;
};
