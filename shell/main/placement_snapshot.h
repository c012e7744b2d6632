#pragma once

// The main window's placement as the settings store keeps it, and the
// latest one seen on the user-interface thread, so that a program that
// must end while that thread is held up (inside the database engine, say)
// can still store it from another thread.

#include <mutex>
#include <optional>

namespace sonorix {

class SettingsStoreBase;

struct FormPosition {
    bool maximized = false;
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// Writes `position` as the placement: the maximized flag alone when
// maximized, else the flag and the outer rectangle.
void writeFormPosition(SettingsStoreBase& store, const FormPosition& position);

class PlacementSnapshot {
public:
    // On the user-interface thread, whenever the placement changes.
    void update(const FormPosition& position);
    // On the user-interface thread, once the placement has been stored.
    void markStored();
    // From any thread: the latest placement, unless it was stored since.
    std::optional<FormPosition> unstored() const;
    // From any thread: true once the placement was stored (the window closed).
    bool stored() const;

private:
    mutable std::mutex m_mutex;
    std::optional<FormPosition> m_position;
    bool m_stored = false;
};

}  // namespace sonorix
