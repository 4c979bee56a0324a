/*
 * Plays particle emitters from the scene's draw calls: simulation and end detection happen inside
 * draw(), so a node that is not drawn neither advances nor ends by itself. start() gathers the
 * emitters, sets the run's clock values and tells callbacks and observers. draw() then advances
 * the emitters to the present, renders while particles live and calls doStop() once a stop rule
 * holds. stop() reaches doStop() at once, slowStop() through later draws. Listeners may drop the
 * last reference to the node, so start(), slowStop(), doStop() and draw() hold one of their own.
 */
#include "runtime/PPNode.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "particles/PyroParticles.h"
#include "runtime/KPTimer.h"
#include "runtime/PPFile.h"

namespace PPLib {

namespace {

constexpr const char* kUniformPosition = "u_position";

// Flips y, as the emitters' y axis runs opposite to the scene's: with u_position at 0, a vertex at
// (3, 5) goes to (3, -5) before the matrix. Scaling applies only when both parts of u_factor are
// nonzero; render() does not set it, and GL starts uniforms at 0 after linking, which selects the
// unscaled branch.
constexpr const char* kVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
uniform vec2 u_position;
uniform vec2 u_factor;
#ifdef GL_ES
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_color;
varying vec2 v_texCoord;
#endif
void main() {
    vec4 p;
    if (u_factor.x != 0.0 && u_factor.y != 0.0) {
        p = vec4(u_factor.x * a_position.x + u_position.x, -u_factor.y * a_position.y + u_position.y,
                 a_position.z, a_position.w);
    } else {
        p = vec4(a_position.x + u_position.x, -a_position.y + u_position.y, a_position.z, a_position.w);
    }
    gl_Position = u_MVPMatrix * p;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kFragmentShader = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Starts another item when the node's observers reach its time.
class PPLinkStartOb : public engine::Ref {
public:
    // item_ is a plain pointer used for the calls; hold_ keeps the object behind it alive for as
    // long as the link exists.
    PPLinkStartOb(PPNodeProtocol* item, int delay) : item_(item), hold_(item->getObject()), delay_(delay) {}
    void fire(PPNode*, float, bool end, bool flag, void* userData) {
        // linkStart() passes the link itself as userData, so this test holds for links when the
        // node was stopped by stop(), a restart or a slow stop: the linked item is then left
        // alone. A run that ends by itself comes with flag false and does start the item.
        if (end && flag && userData)
            return;
        if (delay_ > 0)
            item_->delayStart(delay_);
        else
            item_->start();
    }
    PPNodeProtocol* item() const { return item_; }

private:
    PPNodeProtocol* item_;
    engine::RefPtr<engine::Ref> hold_;
    int delay_;
};

// The text between a key and the next ";" after it, or nothing when either is missing.
std::optional<std::string> field(const std::string& suffix, const char* key) {
    // For the key "P:", the suffix "-P:10,-4;D:0.5;" gives "10,-4". Without the closing ";" the
    // value counts as missing.
    const std::size_t at = suffix.find(key);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t from = at + std::char_traits<char>::length(key);
    const std::size_t end = suffix.find(';', from);
    if (end == std::string::npos)
        return std::nullopt;
    return suffix.substr(from, end - from);
}

// A whole token as a finite number; anything else is malformed.
template <typename T>
bool number(const std::string& token, T& out) {
    // The result goes to out only on success, so callers keep their default when the text is
    // malformed. from_chars takes no leading "+", hence the skip: "+3" reads as 3, while "3x"
    // fails because the parse stops before the end. It also accepts "inf" and "nan", which the
    // finite check refuses.
    T value{};
    const char* first = token.data();
    const char* last = first + token.size();
    if (!token.empty() && *first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last)
        return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return false;
    }
    out = value;
    return true;
}

KPShade::Path parsePath(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    KPShade::Path path;
    float before = 0;  // duration of the pieces read so far
    for (std::size_t i = 0; i < tokens.size();) {
        const std::string& letter = tokens[i];
        const std::size_t need = letter == "L" ? 3 : (letter == "B" ? 5 : 0);
        // An unknown letter or too few numbers ends the path here, and the pieces already read are
        // kept. In "L 10 0 1 B 5 5" the line needs 3 numbers and has them; the curve needs 5,
        // finds 2 and is dropped.
        if (need == 0 || i + need >= tokens.size())
            break;
        float v[5] = {};
        bool ok = true;
        for (std::size_t k = 0; k < need && ok; ++k)
            ok = number(tokens[i + 1 + k], v[k]);
        if (!ok)
            break;
        KPShade::Path piece =
            need == 3 ? KPShade::Line(engine::Point(v[0], v[1]), v[2])
                      : KPShade::Bezier(engine::Point(v[0], v[1]), engine::Point(v[2], v[3]), v[4]);
        const float duration = v[need - 1];
        // The new piece is joined at the total duration of those before it: after lines of 1 and 2
        // seconds, a third is joined at 3. The first piece has nothing to join and becomes the
        // path itself.
        path = path ? KPShade::combi(std::move(path), std::move(piece), before) : std::move(piece);
        before += duration;
        i += need + 1;
    }
    return path;
}

}  // namespace

PPNode::PPNode() = default;

PPNode::~PPNode() {
    // Only the parts go: a node being destroyed neither holds itself, nor calls anyone, nor touches
    // its (already gone) parent.
    for (PyroParticles::IPyroParticleEmitter* emitter : emitters_)
        emitter->Release();
    emitters_.clear();
    props_.clear();
    observers_.clear();
    callbacks_.clear();
    // The delayStart() callback captures a bare this, so the timer must be stopped before the
    // node's memory goes, even if something else still holds the timer. It is null when
    // initialisation failed early.
    if (timer_)
        timer_->stop();
    engine::releaseAndClear(timer_);
}

template <typename Init>
PPNode* PPNode::createWith(Init init) {
    auto* node = new PPNode();
    // On failure the creation reference is dropped here, which destroys the half-built node; on
    // success it passes to the autorelease pool, so a caller who wants to keep the node must
    // retain it.
    if (!node->init() || !init(node)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

PPNode* PPNode::createWithPPFilePath(const std::string& path, const char* emitterName, bool autoStart) {
    return createWith([&](PPNode* n) { return n->initWithPPFilePath(path, emitterName, autoStart); });
}

PPNode* PPNode::createWithPPFileData(const unsigned char* data, int size, const std::string& key,
                                     const char* emitterName, bool autoStart) {
    return createWith(
        [&](PPNode* n) { return n->initWithPPFileData(data, size, key, emitterName, autoStart); });
}

PPNode* PPNode::createWithPPFile(PPFile* file, const char* emitterName, bool autoStart) {
    return createWith([&](PPNode* n) { return n->initWithPPFile(file, emitterName, autoStart); });
}

bool PPNode::initWithPPFilePath(const std::string& path, const char* emitterName, bool autoStart) {
    return initWith(PPContext::sharedPPContext()->takePPFile(path), emitterName, autoStart);
}

bool PPNode::initWithPPFileData(const unsigned char* data, int size, const std::string& key,
                                const char* emitterName, bool autoStart) {
    return initWith(PPContext::sharedPPContext()->takePPFile(data, size, key), emitterName, autoStart);
}

bool PPNode::initWithPPFile(PPFile* file, const char* emitterName, bool autoStart) {
    return initWith(file, emitterName, autoStart);
}

bool PPNode::initWith(PPFile* file, const char* emitterName, bool autoStart) {
    if (!file || !file->getData())
        return false;
    file_ = file;
    emitterName_ = emitterName ? emitterName : "";
    config_ = PPContext::sharedPPContext()->getDefaultConfig();
    timer_ = engine::retained(KPTimer::create(kTimerInterval));
    // For a node made by the create functions this runs before the caller has the pointer, so
    // callbacks and observers added later miss this first start. The result stays true even if no
    // emitter was found and nothing started.
    if (autoStart)
        start();
    return true;
}

double PPNode::currentTime() {
    return engine::Clock::current().now();
}

std::optional<PPNode::t_emitterProp> PPNode::getProp(const std::string& name) {
    const std::size_t dash = name.find('-');
    if (dash == std::string::npos)
        return std::nullopt;
    const std::string suffix = name.substr(dash);
    t_emitterProp prop;
    bool any = false;
    if (auto offset = field(suffix, "P:")) {
        any = true;
        const std::size_t comma = offset->find(',');
        int x = 0, y = 0;
        // Both halves must be whole integers or the offset stays (0, 0): "10,-4" is taken, "1.5,2"
        // is not.
        if (comma != std::string::npos && number(offset->substr(0, comma), x) &&
            number(offset->substr(comma + 1), y)) {
            prop.offsetX = static_cast<float>(x);
            prop.offsetY = static_cast<float>(y);
        }
    }
    if (auto delay = field(suffix, "D:")) {
        any = true;
        number(*delay, prop.delay);
    }
    if (auto path = field(suffix, "A:")) {
        any = true;
        prop.path = parsePath(*path);
    }
    if (auto step = field(suffix, "S:")) {
        any = true;
        number(*step, prop.step);
    }
    // A key that is present but malformed still yields a property set, with defaults for that
    // value; only a name with none of the four keys yields nothing.
    if (!any)
        return std::nullopt;
    return prop;
}

void PPNode::collectEmitters() {
    PyroParticles::IPyroFile* file = file_->getData();
    if (!emitterName_.empty()) {
        // emitters_ and props_ grow together, since advance() reads both with one index; an
        // emitter without properties still gets an empty entry. If the name is not found both stay
        // empty, and the next start() looks again.
        if (PyroParticles::IPyroParticleEmitter* emitter = file->FindEmitter(emitterName_.c_str())) {
            emitters_.push_back(emitter);
            props_.push_back(getProp(emitterName_));
        }
        return;
    }
    for (int i = 0; i < file->GetNumEmitters(); ++i) {
        if (PyroParticles::IPyroParticleEmitter* emitter = file->GetEmitter(i)) {
            emitters_.push_back(emitter);
            props_.push_back(getProp(emitter->GetName()));
        }
    }
}

void PPNode::start() {
    engine::RefPtr<PPNode> keep(this);
    if (started_)
        doStop(true);
    if (emitters_.empty()) {
        collectEmitters();
    } else {
        for (PyroParticles::IPyroParticleEmitter* emitter : emitters_)
            emitter->Reset();
    }
    if (emitters_.empty())
        return;
    // The state of the run is set in full before any listener is called, so a callback that
    // queries or stops the node sees it running.
    startTime_ = currentTime();
    simulated_ = 0;
    lastSeen_ = 0;
    seen_ = false;
    lastObserverTime_ = -1;
    slowStopRequested_ = slowStopFlag_ = false;
    started_ = true;
    callbacks_.ppNodeStartCallback(this);
    notifyObservers(false, false);
}

void PPNode::stop() {
    // Done before the started check in doStop(), so the timer is reset even when the node is idle,
    // for example while a delayed start is pending.
    if (timer_)
        timer_->reset();
    doStop(true);
}

void PPNode::slowStop() {
    if (timer_)
        timer_->reset();
    if (!started_)
        return;
    engine::RefPtr<PPNode> keep(this);
    // Nothing ends here: from now on advance() passes an emission factor of 0, and draw() ends the
    // run when its stop rules are met.
    slowStopRequested_ = slowStopFlag_ = true;
    callbacks_.ppNodeBeginSlowStopCallback(this, static_cast<float>(startTime_));
}

void PPNode::delayStart(int n) {
    if (timer_)
        timer_->timer([this] { start(); }, n, 1, 0);
}

void PPNode::doStop(bool flag) {
    if (!started_)
        return;
    engine::RefPtr<PPNode> keep(this);
    for (PyroParticles::IPyroParticleEmitter* emitter : emitters_)
        emitter->Reset();
    // Cleared before anyone is told, so a listener that calls stop() returns at the check above
    // instead of ending the run twice.
    started_ = false;
    notifier_.postNotification<bool>(kEndEvent, flag);
    callbacks_.ppNodeStopCallback(this, static_cast<float>(startTime_));
    notifyObservers(true, flag);
    // Must stay last: leaving the parent may drop the parent's reference, and until then listeners
    // can still see the node in its place in the tree.
    if (autoRemoveFromParent_)
        removeFromParent();
}

void PPNode::notifyObservers(bool end, bool flag) {
    if (end && lastObserverTime_ < -1)
        return;
    // An observer may add or remove observers while being called, which would invalidate iteration
    // over observers_. The copy also retains the targets, so one removed during the pass is still
    // alive when its turn comes.
    std::vector<Observer> snapshot = observers_;
    const double from = lastObserverTime_;
    for (const Observer& observer : snapshot) {
        // A time of -1 marks an observer called only at the end: the start pass asks for more than
        // -1, and the end pass accepts -1 explicitly.
        const bool due = end ? (observer.time > from || observer.time == -1)
                             : (observer.time > -1 && observer.time <= startTime_);
        if (due)
            (observer.target.get()->*observer.method)(this, static_cast<float>(startTime_), end, flag,
                                                      observer.userData);
    }
    // The value -2 records that the end was announced, and the check at the top then refuses a
    // second end pass until start() sets the time back to -1.
    lastObserverTime_ = end ? -2 : startTime_;
}

void PPNode::addObserver(ObserverMethod method, engine::Ref* target, float time, void* userData) {
    if (!method || !target)
        return;
    observers_.push_back({method, target, time, userData});
}

void PPNode::removeObserver(ObserverMethod method, engine::Ref* target) {
    // Removes the first match only; addObserver() does not filter duplicates, so an observer added
    // twice needs two removals.
    auto it = std::find_if(observers_.begin(), observers_.end(),
                           [&](const Observer& o) { return o.method == method && o.target.get() == target; });
    if (it != observers_.end())
        observers_.erase(it);
}

void PPNode::linkStart(PPNodeProtocol* item, float time, int delay) {
    if (!item)
        return;
    auto* link = new PPLinkStartOb(item, delay);
    // The cast to a base-class member pointer is valid only because the target really is a
    // PPLinkStartOb; pairing this method with another target would be undefined behaviour. The
    // observer entry takes its own reference, so the creation reference is released next and the
    // link lives as long as its entries.
    addObserver(static_cast<ObserverMethod>(&PPLinkStartOb::fire), link, time, link);
    link->release();
}

void PPNode::removeLinkStart(PPNodeProtocol* item) {
    // Unlike removeObserver(), this drops every link to the item, whatever its time or delay. The
    // dynamic_cast leaves ordinary observers untouched.
    std::erase_if(observers_, [item](const Observer& o) {
        auto* link = dynamic_cast<PPLinkStartOb*>(o.target.get());
        return link && link->item() == item;
    });
}

float PPNode::getAllRotation() const {
    float rotation = 0;
    for (const engine::Node* node = this; node; node = node->getParent())
        rotation += node->getRotation();
    return rotation;
}

engine::GLProgram* PPNode::shared_Program() {
    // Built once, on the first call, and shared by all nodes. Compiling shaders needs a current GL
    // context, which is why render() checks for one before calling this.
    static engine::GLProgram* program = [] {
        engine::GLProgram* p = engine::GLProgram::createWithSources(kVertexShader, kFragmentShader);
        p->retain();  // lives as long as the process
        p->bindAttribLocation(engine::GLProgram::kAttributePosition, 0);
        p->bindAttribLocation(engine::GLProgram::kAttributeColor, 1);
        p->bindAttribLocation(engine::GLProgram::kAttributeTexCoord, 2);
        return p;
    }();
    return program;
}

void PPNode::advance(double now, double elapsed) {
    // Time off screen is not made up beyond a second.
    simulated_ = std::max(simulated_, elapsed - kMaxCatchUp);
    for (std::size_t i = 0; i < emitters_.size(); ++i) {
        PyroParticles::IPyroParticleEmitter* emitter = emitters_[i];
        const std::optional<t_emitterProp>& prop = props_[i];
        // The step in the emitter's name wins over the configuration, and kDefaultStep is the last
        // resort. With 0 in both, the step is 0.02; a step of 0.0001 is raised to 0.001, so one
        // second of catch-up takes about 1000 steps at most. Writing the test as !(step > 0) also
        // catches NaN.
        double step = prop && prop->step > 0 ? prop->step : config_.step;
        if (!(step > 0))
            step = kDefaultStep;
        step = std::max<double>(step, kMinStep);
        const double delay = prop ? prop->delay : 0;
        if (delay > simulated_) {
            // Not begun yet: it counts as alive.
            lastSeen_ = now;
            seen_ = true;
            continue;
        }
        for (long long k = 0;; ++k) {
            const double t = simulated_ + static_cast<double>(k) * step;
            if (t >= elapsed)
                break;
            // The emitter and its path run on time counted from the end of the start delay: with a
            // delay of 0.5, node time 0.75 is local time 0.25. The delay check above keeps this
            // from going negative.
            const auto local = static_cast<float>(t - delay);
            emitter->Move(local, static_cast<float>(step));
            float x = 0, y = 0;
            if (prop) {
                if (prop->path) {
                    const engine::Point p = prop->path(local);
                    x += p.x, y += p.y;
                }
                x += prop->offsetX, y += prop->offsetY;
            }
            // After a slow stop nothing new comes out: what lives dies out and the stop rule ends the
            // node (an endless emitter would otherwise never stop).
            emitter->Update(local, static_cast<float>(step), x, y, 0, slowStopRequested_ ? 0 : 1);
        }
    }
    // Set only after the loop, because the emitters share this starting point; moving it inside
    // would leave those after the first without steps.
    simulated_ = elapsed;
}

void PPNode::render(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld) {
    if (!renderer || !renderer->hasContext())
        return;
    engine::GLProgram* program = shared_Program();
    if (!renderer->useProgram(program, nodeToWorld))
        return;
    const int position = program->getUniformLocation(kUniformPosition);
    // GL reports -1 for a uniform that is not active. glUniform2f writes to the program in use, so
    // this has to follow useProgram().
    if (position >= 0)
        glUniform2f(position, 0, 0);
    for (PyroParticles::IPyroParticleEmitter* emitter : emitters_) {
        if (config_.renderWord <= 0)
            emitter->Render();
        else
            emitter->Render(config_.renderWord, 1);
    }
    // The device bound textures and set blending behind the renderer's back.
    renderer->invalidateStateCache();
}

void PPNode::draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld) {
    if (!started_)
        return;
    engine::RefPtr<PPNode> keep(this);
    const double now = currentTime();
    const double elapsed = now - startTime_;
    advance(now, elapsed);
    const bool alive = std::any_of(emitters_.begin(), emitters_.end(),
                                   [](PyroParticles::IPyroParticleEmitter* e) { return e->HasParticles(); });
    if (alive) {
        render(renderer, nodeToWorld);
        lastSeen_ = now;
        seen_ = true;
    }
    const double stopTime = config_.stopTime;
    // Until particles have been seen, the quiet time counts from the start; afterwards it counts
    // from the last draw that found any. With a stop time of 2 and particles last seen at 10, the
    // first draw after 12 ends the run.
    const bool quiet = seen_ ? now - lastSeen_ > stopTime : elapsed > stopTime;
    const bool old = maxLifeTime_ > 0 && elapsed >= maxLifeTime_;
    // The flag tells listeners why the run ended: true after a slow stop, false when it ran out or
    // reached its maximum life.
    if (quiet || old)
        doStop(slowStopRequested_ ? slowStopFlag_ : false);
}

}  // namespace PPLib
