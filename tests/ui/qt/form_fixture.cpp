/*
 * Builds for each Qt test a state, a window and its bindings the way the program does, then
 * attaches an EventRecorder after the creation event, shows the window and waits for it to become
 * active; cleanup tears down in the program's order.
 */
#include "form_fixture.h"

#include <QTest>

#include "app/event_bindings.h"
#include "qt_test_support.h"
#include "state/app_state.h"
#include "ui/qt/qt_form.h"

FormFixture::FormFixture() = default;
FormFixture::~FormFixture() = default;

void FormFixture::init() {
    state_ = std::make_unique<murvane::AppState>();
    form_ = std::make_unique<murvane::QtForm>();
    bindings_ = std::make_unique<murvane::EventBindings>(*state_, *form_);
    form_->RaiseCreated();
    recorder_ = std::make_unique<murvane::testing::EventRecorder>();
    // The recorder is attached after RaiseCreated, so the creation event is never in its log.
    form_->SetEvents(recorder_.get());
    form_->ShowCentred();
    QVERIFY(QTest::qWaitForWindowActive(&form_->Window()));
}

// In the program's order: the bindings, the window, then the state.
void FormFixture::cleanup() {
    bindings_.reset();
    form_.reset();
    // The form holds the recorder as a raw pointer, so the recorder is released only after the
    // form.
    recorder_.reset();
    state_.reset();
}
