#include "base/LiveComponents.h"

namespace {

// Components are created and destroyed on the host's main thread only.
long gLiveComponents = 0;

}  // namespace

CLiveComponent::CLiveComponent() { ++gLiveComponents; }

CLiveComponent::~CLiveComponent() { --gLiveComponents; }

long LiveComponentCount() { return gLiveComponents; }
