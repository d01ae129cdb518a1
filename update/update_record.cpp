/*
 * Defines UpdateRecord's constructors, assignments and destructor as defaults out of line, so each
 * memberwise copy, move and destruction exists once.
 */
#include "update/update_record.h"

UpdateRecord::UpdateRecord() = default;
UpdateRecord::~UpdateRecord() = default;
UpdateRecord::UpdateRecord(const UpdateRecord&) = default;
UpdateRecord::UpdateRecord(UpdateRecord&&) noexcept = default;
UpdateRecord& UpdateRecord::operator=(const UpdateRecord&) = default;
UpdateRecord& UpdateRecord::operator=(UpdateRecord&&) noexcept = default;
