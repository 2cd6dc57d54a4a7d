#include "foundation/http/BodyPartsStream.h"

#include "foundation/glib/GLibHolders.h"

extern "C" {

// Reads its sub-streams in order; synchronous reads, so GIO runs the
// asynchronous ones in its worker threads.
struct PfBodyPartsStream {
    GInputStream parent;
    GPtrArray* streams;
    guint index;
};
struct PfBodyPartsStreamClass {
    GInputStreamClass parent_class;
};

GType pf_body_parts_stream_get_type();
G_DEFINE_TYPE(PfBodyPartsStream, pf_body_parts_stream, G_TYPE_INPUT_STREAM)

static gssize pf_body_parts_stream_read(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable,
                                        GError** error) {
    auto* self = reinterpret_cast<PfBodyPartsStream*>(stream);
    while (self->index < self->streams->len) {
        auto* part = static_cast<GInputStream*>(g_ptr_array_index(self->streams, self->index));
        gssize n = g_input_stream_read(part, buffer, count, cancellable, error);
        if (n != 0) return n;  // bytes, or -1 with the error
        ++self->index;
    }
    return 0;
}

static gboolean pf_body_parts_stream_close(GInputStream* stream, GCancellable* cancellable, GError** error) {
    auto* self = reinterpret_cast<PfBodyPartsStream*>(stream);
    gboolean ok = TRUE;
    for (guint i = 0; i < self->streams->len; ++i) {
        auto* part = static_cast<GInputStream*>(g_ptr_array_index(self->streams, i));
        if (!g_input_stream_is_closed(part) && !g_input_stream_close(part, cancellable, ok ? error : nullptr)) ok = FALSE;
    }
    return ok;
}

static void pf_body_parts_stream_finalize(GObject* object) {
    auto* self = reinterpret_cast<PfBodyPartsStream*>(object);
    g_ptr_array_unref(self->streams);
    G_OBJECT_CLASS(pf_body_parts_stream_parent_class)->finalize(object);
}

static void pf_body_parts_stream_class_init(PfBodyPartsStreamClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = pf_body_parts_stream_finalize;
    G_INPUT_STREAM_CLASS(klass)->read_fn = pf_body_parts_stream_read;
    G_INPUT_STREAM_CLASS(klass)->close_fn = pf_body_parts_stream_close;
}

static void pf_body_parts_stream_init(PfBodyPartsStream* self) {
    self->streams = g_ptr_array_new_with_free_func(g_object_unref);
    self->index = 0;
}

}  // extern "C"

namespace pf::http {

GInputStream* newBodyPartsStream(const std::vector<URLRequest::BodyPart>& parts, std::int64_t* length, std::string* why) {
    auto self = glib::adopt(static_cast<PfBodyPartsStream*>(g_object_new(pf_body_parts_stream_get_type(), nullptr)));
    std::int64_t total = 0;
    for (const auto& part : parts) {
        if (part.filePath.empty()) {
            GBytes* b = g_bytes_new(part.bytes.data(), part.bytes.size());
            g_ptr_array_add(self.get()->streams, g_memory_input_stream_new_from_bytes(b));
            g_bytes_unref(b);
            total += static_cast<std::int64_t>(part.bytes.size());
            continue;
        }
        auto f = glib::adopt(g_file_new_for_path(part.filePath.c_str()));
        GError* err = nullptr;
        auto in = glib::adopt(g_file_read(f.get(), nullptr, &err));
        auto info = glib::adopt(in ? g_file_input_stream_query_info(in.get(), G_FILE_ATTRIBUTE_STANDARD_SIZE, nullptr, &err) : nullptr);
        if (!info) {
            if (why) *why = err ? err->message : "cannot read " + part.filePath;
            g_clear_error(&err);
            return nullptr;
        }
        total += g_file_info_get_size(info.get());
        g_ptr_array_add(self.get()->streams, in.release());
    }
    if (length) *length = total;
    return G_INPUT_STREAM(self.release());
}

}  // namespace pf::http
