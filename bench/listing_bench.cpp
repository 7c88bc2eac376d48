// Printing every page of the demo full dump into a listing file, against writing the same text in
// one piece to the same kind of file, measured in the same run. The ratio is the cost of the
// formatting.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/dump_maker.h"
#include "data/parameter_image.h"
#include "display/every_page.h"
#include "session/listing_stream.h"
#include "session/view_state.h"

using namespace sonavel;

namespace {

using Clock = std::chrono::steady_clock;

void list_into(FILE* file) {
    listing_set_file(file);
    print_every_page();
    listing_set_file(nullptr);
}

template <typename Write>
double seconds_writing(Write write, std::string* text) {
    FILE* file = tmpfile();
    auto start = Clock::now();
    write(file);
    fflush(file); // NOLINT(bugprone-unused-return-value): the text read back shows what was written
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (text) {
        text->assign(static_cast<size_t>(ftell(file)), '\0');
        rewind(file);
        if (fread(text->data(), 1, text->size(), file) != text->size()) text->clear();
    }
    fclose(file); // NOLINT(bugprone-unused-return-value): a scratch file, read back already
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    std::string examples = argc > 1 ? argv[1] : "examples";
    std::ifstream in(examples + "/DEMO.txt");
    std::stringstream description;
    description << in.rdbuf();
    std::vector<uint8_t> dump;
    std::string error = make_dump(description.str(), &dump);
    if (!in || !error.empty()) {
        fprintf(stderr, "listing-bench: cannot make the demo dump from %s/DEMO.txt %s\n",
                examples.c_str(), error.c_str());
        return 1;
    }
    memcpy(parameterImage.bytes, dump.data(), std::min<size_t>(dump.size(), ImageSize));
    viewState.bankCount = 3;
    viewState.voiceCount = 8;
    viewState.effectPresent = true;
    viewState.voiceDetailHalf = 1;

    std::string listing;
    seconds_writing(list_into, &listing);
    std::vector<double> pages, plain;
    for (int run = 0; run < 200; run++) {
        pages.push_back(seconds_writing(list_into, nullptr));
        plain.push_back(seconds_writing(
            // NOLINTNEXTLINE(bugprone-unused-return-value): the baseline's timing, as the listing's
            [&](FILE* file) { fwrite(listing.data(), 1, listing.size(), file); }, nullptr));
    }
    printf("listing of the demo full dump: %zu bytes\n", listing.size());
    printf("pages / plain write of the same text: %.1f\n", median(pages) / median(plain));
    return 0;
}
