// The enemies' part of the world reset: parks every slot of every enemy kind's
// table and of every enemy shot set.
#pragma once

// Each enemy module's own reset; the kinds add theirs here as they are built.
void ResetEnemyTables();
