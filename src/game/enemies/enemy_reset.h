// The enemies' part of the world reset: parks every slot of every enemy kind's
// table and of every enemy shot set.
#pragma once

// Each enemy family's own reset, in a fixed order (the random draws of the
// shot sets depend on it).
void ResetEnemyTables();
