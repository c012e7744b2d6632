/*
 * Writes a window placement to the settings store, and holds the latest one with a mark telling
 * whether it has been stored. update() clears the mark, markStored() sets it, and unstored() gives
 * the placement only while it is clear; one mutex guards both fields.
 */
#include "shell/main/placement_snapshot.h"

#include "platform/settings_store.h"
#include "shell/main/settings_names.h"

namespace sonorix {

void writeFormPosition(SettingsStoreBase& store, const FormPosition& position)
{
    using namespace settings_names;
    store.writeFlag(kFormState, kFormMaximized, position.maximized);
    // The four bounds already in the store stay untouched, so the last placement that was not
    // maximized is kept.
    if (position.maximized)
        return;
    store.writeInteger(kFormState, kTop, position.top);
    store.writeInteger(kFormState, kLeft, position.left);
    store.writeInteger(kFormState, kWidth, position.width);
    store.writeInteger(kFormState, kHeight, position.height);
}

void PlacementSnapshot::update(const FormPosition& position)
{
    const std::lock_guard lock(m_mutex);
    m_position = position;
    m_stored = false;
}

void PlacementSnapshot::markStored()
{
    const std::lock_guard lock(m_mutex);
    m_stored = true;
}

bool PlacementSnapshot::stored() const
{
    const std::lock_guard lock(m_mutex);
    return m_stored;
}

std::optional<FormPosition> PlacementSnapshot::unstored() const
{
    const std::lock_guard lock(m_mutex);
    if (m_stored)
        return std::nullopt;
    return m_position;
}

}  // namespace sonorix
