// Counts the component objects of this module that are alive: each component
// holds one CLiveComponent member. A cheap check that a failed construction
// leaves nothing behind.
#pragma once

class CLiveComponent {
 public:
  CLiveComponent();
  ~CLiveComponent();
  CLiveComponent(const CLiveComponent&) = delete;
  CLiveComponent& operator=(const CLiveComponent&) = delete;
};

// Component objects alive in this module now.
long LiveComponentCount();
