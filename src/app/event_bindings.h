// The binding of every reaction to the one control event that runs it.
#pragma once

#include <memory>

#include "disposal/disposal_worker.h"
#include "platform/file_operations.h"
#include "reactions/app_context.h"
#include "state/app_state.h"
#include "ui/form.h"

namespace murvane {

class EventBindings : public FormEvents, public DisposalReports {
  public:
    // Registers itself as the form's event receiver for its lifetime.
    EventBindings(AppState& state, Form& form, FileOperations& files, DisposalPacing pacing = {});
    EventBindings(AppState& state, Form& form);
    ~EventBindings() override;
    EventBindings(const EventBindings&) = delete;
    EventBindings& operator=(const EventBindings&) = delete;

    void OnEvent(Control control, FormEvent event, int column) override;
    // Closing ends the program: a running scan is asked to stop, so that the walk unwinds, and a
    // running disposal finishes its current file and is waited for, before the controls they
    // write to are destroyed.
    void OnClosing() override;
    // From the worker's thread: the detail list shows the outcome once the UI thread is free.
    void Disposed(const DisposalReport& report) override;

  private:
    // The file system of the program itself; tests hand in their own.
    PosixFileOperations fileSystem_;
    DisposalJournal journal_;
    DisposalWorker disposal_;
    AppContext app_;
    // Reports posted to the UI thread find the bindings gone when the program is ending.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace murvane
