#pragma once
// The lock that keeps two runs off one product: an update, a recovery or an undo holds it from
// before it reads the journal until it ends. It is a hidden file in the product folder opened
// with no sharing and removed by the system when the handle is closed, also when the process is
// killed, so a lock is never left behind by a run that died.
//
// The thread that holds a product's lock may take it again (an update takes it, then its
// recovery): the inner holder shares the outer one's handle.
#include "framework/cstring.h"

// The lock file in the product folder.
constexpr const char kLockFileName[] = "Mendor.lock";

class ProductLock {
  public:
    enum State {
        Taken,     // this run holds the product
        Busy,      // another run holds it
        NotTaken,  // no folder, or one this run may not write to: left to the run to report
    };
    // folder: the product folder, ready to take a file name.
    explicit ProductLock(const CString& folder);
    ~ProductLock();
    ProductLock(const ProductLock&) = delete;
    ProductLock& operator=(const ProductLock&) = delete;

    State state() const { return m_state; }
    bool IsBusy() const { return m_state == Busy; }

  private:
    CString m_key;
    State m_state = NotTaken;
};

// Closes every lock file this process holds, as the system does when a process ends; holders
// still alive then hold nothing. For tests that end a run where a kill would.
void CloseAllProductLocks();
