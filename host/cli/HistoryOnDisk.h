// The upload history on disk before a command reports success.
//
// Wine's server keeps the registry in memory and writes it to the prefix's
// user.reg about every 30 s and when it ends; RegFlushKey returns at once
// and writes nothing. A failed write of the server (a full disk) loses
// every change since its last one, and nobody hears of it. So when the
// history changed after user.reg was last written, the host has the server
// write the user's registry into a new file beside user.reg (RegSaveKey,
// the server's own writer and format), puts it on disk and renames it over
// user.reg, which leaves the old file whole when anything fails.
#pragma once

// aExitCode, or 1 in place of 0 when the history could not be put on disk;
// then stderr says why, naming the prefix whose disk is full.
int KeepHistoryOnDisk(int aExitCode);
