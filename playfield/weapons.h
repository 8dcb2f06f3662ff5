// The player's weapons and the charge gauge.
#pragma once

void ComputeChargeTimes();
