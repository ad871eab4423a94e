/*
 * Holds the suite's one service in static members; when its start fails, the object stays and its
 * error text goes into sStartError.
 */
#include "tests/support/StandInServiceSuite.h"

std::unique_ptr<StandInService> StandInServiceSuite::sService;
std::string StandInServiceSuite::sStartError;

void StandInServiceSuite::StartSuiteService(const std::vector<std::string>& aArguments) {
  sService = std::make_unique<StandInService>();
  sStartError.clear();
  if (!sService->Start(aArguments)) sStartError = sService->error();
}

void StandInServiceSuite::StopSuiteService() { sService.reset(); }
