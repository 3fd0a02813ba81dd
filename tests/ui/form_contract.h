// What every Form must do, whichever toolkit is behind it: the operations the reactions use,
// their events and their odd cases. A test binary runs the suite against its own form by
// instantiating FormContract with a factory of its harness.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/form.h"

namespace murvane::testing {

// A form, and what only a user can do to it: choose rows of a list.
class FormHarness {
  public:
    virtual ~FormHarness() = default;
    virtual Form& FormUnderTest() = 0;
    // Replaces the list's selection; rows that do not exist are left out.
    virtual void SelectRows(Control list, const std::vector<int>& rows) = 0;
};

using FormHarnessFactory = std::unique_ptr<FormHarness> (*)();

// Each event with the control's text as it read when the event arrived.
struct SeenEvent {
    Control control;
    FormEvent event;
    Text textThen;
};

class EventLog : public FormEvents {
  public:
    explicit EventLog(const Form& form) : form_(form) {}

    void OnEvent(Control control, FormEvent event, int /*column*/) override {
        events.push_back({control, event, form_.GetText(control)});
    }
    void OnClosing() override {}

    std::vector<SeenEvent> events;

  private:
    const Form& form_;
};

class FormContract : public ::testing::TestWithParam<FormHarnessFactory> {
  protected:
    void SetUp() override {
        harness_ = GetParam()();
        log_ = std::make_unique<EventLog>(form());
        form().SetEvents(log_.get());
    }
    void TearDown() override { form().SetEvents(nullptr); }

    Form& form() { return harness_->FormUnderTest(); }
    void SelectRows(Control list, const std::vector<int>& rows) {
        harness_->SelectRows(list, rows);
    }
    std::vector<SeenEvent>& Events() { return log_->events; }

  private:
    std::unique_ptr<FormHarness> harness_;
    std::unique_ptr<EventLog> log_;
};

}  // namespace murvane::testing
