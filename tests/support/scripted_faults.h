// A fault injector for the file operations: each listed step fails the chosen time it is reached.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/file_operations.h"

namespace murvane::testing {

struct Fault {
    FileStep step;
    int occurrence;  // from 1
    int error;
};

class ScriptedFaults : public FaultInjector {
  public:
    explicit ScriptedFaults(std::vector<Fault> faults) : faults_(std::move(faults)) {}
    int ErrorAt(FileStep step) override {
        const int seen = ++seen_[step];
        for (const Fault& fault : faults_) {
            if (fault.step != step || fault.occurrence != seen) continue;
            if (onFault) onFault(step);
            return fault.error;
        }
        return 0;
    }
    // Runs before a listed fault is answered: what else happens at that moment.
    std::function<void(FileStep)> onFault;

  private:
    std::vector<Fault> faults_;
    std::map<FileStep, int> seen_;
};

}  // namespace murvane::testing
