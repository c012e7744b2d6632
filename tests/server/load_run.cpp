/*
 * Puts a database under load from many clients at once and compares each page with the one
 * expected for its word. runLoad starts a detached thread per client, and all of them meet in
 * LoadState: they connect, wait for `go`, search at their own pace and merge their results into
 * the shared report. One mutex guards the counters and the report, and one condition variable
 * announces changes to them. singleUserPages makes the pages to compare with, and variedWords
 * picks words to search for.
 */
#include "tests/server/load_run.h"

#include "lookup/database.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace sonorix::testing {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kProblemsKept = 10;

// What the clients share with the caller. Held by shared pointer so that a
// hung client, left behind, never touches freed memory.
struct LoadState {
    // plan and expected are filled before the first thread starts and only read afterwards, so
    // they need no lock. The fields below the mutex are used with it held.
    LoadPlan plan;
    std::map<std::string, SearchedPage> expected;
    std::mutex mutex;
    std::condition_variable changed;
    int opened = 0;
    int finished = 0;
    bool go = false;
    Clock::time_point start;
    Clock::time_point lastEnd;
    LoadReport report;

    // The caller must hold the mutex. From the eleventh problem on, only problemCount grows and
    // the text is dropped.
    void addProblem(std::string text)
    {
        if (static_cast<int>(report.problems.size()) < kProblemsKept)
            report.problems.push_back(std::move(text));
        ++report.problemCount;
    }
};

// Returns an empty text when the pages agree, otherwise the first difference found. Whether a page
// was written is tested first, so a missing page is not reported as a wrong count.
std::string describeMismatch(const SearchedPage& got, const SearchedPage& want)
{
    if (got.written != want.written)
        return got.written ? "a page was written for a word not in the dictionary" : "no page was written";
    if (got.rowCount != want.rowCount)
        return "count " + std::to_string(got.rowCount) + " instead of " + std::to_string(want.rowCount);
    if (got.bytes != want.bytes)
        return "page of " + std::to_string(got.bytes.size()) + " bytes differs from the single-user page of "
               + std::to_string(want.bytes.size());
    return {};
}

void runClient(const std::shared_ptr<LoadState>& state, int index)
{
    const LoadPlan& plan = state->plan;
    std::vector<std::string> order = plan.words;
    // The seed comes from the index, so the clients shuffle differently from one another but each
    // repeats its order in the next run.
    std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(index) + 1));

    // Results are gathered locally and merged at the end, so that clients do not wait for each
    // other's lock while being timed.
    std::vector<std::string> problems;
    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(plan.searchesPerClient));
    const std::string who = "client " + std::to_string(index) + ": ";

    std::unique_ptr<SearchClient> client;
    try {
        client = std::make_unique<SearchClient>(plan.databaseName, plan.userName, plan.password,
                                                plan.pageFolder
                                                    / ("client-" + std::to_string(index) + ".html"));
        client->open();
    } catch (const std::exception& e) {
        problems.push_back(who + "cannot connect: " + e.what());
        // A client that could not connect still goes on to count as opened and finished, with no
        // searches. If it returned here, runLoad would wait for it until the deadline.
        client.reset();
    }
    {
        std::unique_lock lock(state->mutex);
        ++state->opened;
        state->changed.notify_all();
        state->changed.wait(lock, [&] { return state->go; });
    }

    Clock::time_point end = Clock::now();
    for (int i = 0; client && i < plan.searchesPerClient && !order.empty(); ++i) {
        // The list is reused when it is shorter than the number of searches: three words and five
        // searches take entries 0, 1, 2, 0, 1.
        const std::string& word = order[static_cast<std::size_t>(i) % order.size()];
        const auto begin = Clock::now();
        try {
            const SearchedPage page = client->search(word);
            // Read before the comparison, so that checking the page does not count as latency. A
            // search that throws leaves a problem but no latency, and so is not in
            // report.searches.
            end = Clock::now();
            latencies.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
            const auto want = state->expected.find(word);
            const std::string mismatch = want == state->expected.end() ? "no single-user page"
                                                                       : describeMismatch(page, want->second);
            if (!mismatch.empty())
                problems.push_back(who + "\"" + word + "\": " + mismatch);
        } catch (const std::exception& e) {
            end = Clock::now();
            problems.push_back(who + "\"" + word + "\": " + e.what());
        }
    }
    // Destroyed before the client counts as finished and outside the lock, so a slow disconnect
    // does not hold up the others.
    client.reset();

    std::lock_guard lock(state->mutex);
    for (auto& problem : problems)
        state->addProblem(std::move(problem));
    state->report.searches += static_cast<int>(latencies.size());
    state->report.latencies.insert(state->report.latencies.end(), latencies.begin(), latencies.end());
    state->lastEnd = std::max(state->lastEnd, end);
    ++state->finished;
    state->changed.notify_all();
}

}  // namespace

double LoadReport::percentile(double q) const
{
    if (latencies.empty())
        return 0;
    std::vector<double> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    // Rounds to the nearest rank: with five latencies, q = 0.5 gives 2.5, cut to index 2, the
    // middle one, and q = 0.9 gives 4.1, cut to index 4, the largest. The min below guards against
    // a q above 1.
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
}

std::map<std::string, SearchedPage> singleUserPages(SearchClient& client,
                                                    const std::vector<std::string>& words)
{
    std::map<std::string, SearchedPage> pages;
    for (const auto& word : words)
        if (!pages.contains(word))
            pages.emplace(word, client.search(word));
    return pages;
}

LoadReport runLoad(const LoadPlan& plan, const std::map<std::string, SearchedPage>& expected)
{
    auto state = std::make_shared<LoadState>();
    state->plan = plan;
    state->expected = expected;
    // One deadline covers both connecting and searching, so slow connections leave less time for
    // the searches.
    const auto deadline = Clock::now() + plan.limit;

    for (int i = 0; i < plan.clients; ++i)
        std::thread(runClient, state, i).detach();

    std::unique_lock lock(state->mutex);
    const bool allOpened = state->changed.wait_until(lock, deadline,
                                                     [&] { return state->opened == plan.clients; });
    // Set even when some clients did not open in time, so that those already waiting can run to
    // their end and release the state.
    state->go = true;
    // Taken once the waiting is over, so the measured seconds leave out connecting. lastEnd starts
    // at the same moment, which gives 0 seconds if no client finishes.
    state->start = state->lastEnd = Clock::now();
    state->changed.notify_all();
    const bool allFinished = allOpened && state->changed.wait_until(lock, deadline, [&] {
        return state->finished == plan.clients;
    });

    // Copied under the lock, because clients left behind may still add to the shared report. The
    // message below goes into the copy directly and so is kept even when ten texts are already
    // there.
    LoadReport report = state->report;
    report.hungClients = plan.clients - state->finished;
    report.seconds = std::chrono::duration<double>(state->lastEnd - state->start).count();
    if (!allFinished)
        report.problems.push_back(std::to_string(report.hungClients) + " of " + std::to_string(plan.clients)
                                  + " clients did not finish within " + std::to_string(plan.limit.count())
                                  + " s");
    return report;
}

std::vector<std::string> variedWords(const std::string& databaseName, const std::string& userName,
                                     const std::string& password, std::size_t count)
{
    Database db;
    db.setDatabaseName(databaseName);
    db.setUserName(userName);
    db.setPassword(password);
    Transaction transaction(db);
    Statement statement(db, transaction);
    statement.setStatement({"SELECT DISTINCT Wordl FROM Rhymes ORDER BY Wordl"});
    statement.query();
    std::vector<std::string> all;
    for (; !statement.atEnd(); statement.next())
        all.push_back(statement.readText("Wordl"));
    statement.close();
    transaction.commit();
    db.close();

    std::vector<std::string> words;
    // Spreads the picks evenly over the sorted words: 1000 words and a count of 40 give a step of
    // 25, starting at index 12. The inner max avoids dividing by zero, the outer one keeps the
    // step at 1 when there are fewer words than asked for.
    const std::size_t step = std::max<std::size_t>(1, all.size() / std::max<std::size_t>(count, 1));
    for (std::size_t i = step / 2; i < all.size() && words.size() < count; i += step)
        words.push_back(all[i]);
    // These come on top of `count`, so the result can hold up to four words more.
    for (const char* edge : {"Time", "i'm", "orange", "qqqzx"})
        words.push_back(edge);
    return words;
}

}  // namespace sonorix::testing
