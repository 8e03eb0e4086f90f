// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Classes.h"

#include <algorithm>

// Keeps the ownership tree: a component joins its owner's list when built and leaves it when
// destroyed.
TObject::~TObject() = default;

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    // Already popped, so the child's destructor need not search this list.
    last->owner_ = nullptr;
    delete last;
  }
}
