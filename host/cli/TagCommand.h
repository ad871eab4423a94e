#pragma once

#include <string>
#include <vector>

// tag ITEM: one image uploaded with tags through the tag queue.
int RunTagCommand(const std::vector<std::string>& aArguments);
