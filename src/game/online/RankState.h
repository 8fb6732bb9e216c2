/*
 * Names the three stages of a load: running, succeeded, failed.
 */
#pragma once

enum class RankState { Loading = 0, LoadSuccess = 1, LoadFailed = 2 };
