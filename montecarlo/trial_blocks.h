#pragma once
// Trials in blocks of BlockTrials, each block drawing from its own stream
// (stream b of the PCG generator seeded with the seed), shared out to jobs
// threads: every trial sees the same numbers whatever the number of jobs.
#include <cstdint>
#include <functional>
#include <pcg_random.hpp>

constexpr std::int64_t BlockTrials = 4096;

using Generator = pcg64;

// The generator of block b.
Generator BlockGenerator(std::uint64_t seed, std::int64_t block);

// A uniform in (0, 1), never 0 or 1, from the generator's top 53 bits: the
// same numbers with every compiler and standard library.
double Uniform(Generator& g);

// Calls work(i) for i = 0 .. count - 1 on jobs threads (this one among them;
// at least one, at most one per task), each task once, in no fixed order.
// Each thread runs its share inside around when it is given (a scope that
// lasts while the thread works, such as kept folder listings). The first
// task that ends by an exception stops the others from starting; the
// exception goes on in this thread once every helper has ended.
void ForEachTask(std::int64_t count, int jobs, const std::function<void(std::int64_t i)>& work,
                 const std::function<void(const std::function<void()>& share)>& around = {});

// Told as each block of trials ends, from the thread that simulated it: the
// number of its trials.
using TrialsDone = std::function<void(std::int64_t trials)>;

// Calls simulate(g, first, last) for the trials first .. last - 1 of every
// block with that block's generator, on jobs threads (at least one, at most
// one per block), and then done, if given.
void ForEachBlock(std::int64_t trials, std::uint64_t seed, int jobs,
                  const std::function<void(Generator& g, std::int64_t first, std::int64_t last)>& simulate,
                  const TrialsDone& done = {});

// The number of jobs for a request: itself, or one per core for 0 or less.
int JobsFor(int requested);
