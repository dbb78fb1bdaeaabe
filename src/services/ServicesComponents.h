#pragma once

namespace cd {

// Makes the rewarded-video handlers known to scene files.
void registerServicesComponents();

} // namespace cd
