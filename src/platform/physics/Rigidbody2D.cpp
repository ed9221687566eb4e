/*
 * Keeps a body's settings in fields and passes changes on to the simulation while there is one.
 * Setters store the value first and then push it through body_ or world_ when these are set, so
 * they also work before enabling. Getters for motion and pose ask the live body and fall back on
 * the fields or the transform. Units change at this border: lengths by ToB2 and FromB2, angles
 * between degrees and radians.
 */
#include "platform/physics/Rigidbody2D.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/PhysicsWorld.hpp"
#include "platform/Transform.hpp"
#include "platform/physics/Box2DWorld.hpp"

#include <algorithm>

namespace lb {

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::LeaveSystemsForReuse() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::Load(Fields& f) {
    // Room for a collider attached in play (a carried object) besides the body's own.
    colliders_.reserve(8);
    if (f.Has("bodyType")) {
        std::string type;
        f.Read("bodyType", type);
        if (type == "Dynamic")
            bodyType_ = RigidbodyType2D::Dynamic;
        else if (type == "Kinematic")
            bodyType_ = RigidbodyType2D::Kinematic;
        else if (type == "Static")
            bodyType_ = RigidbodyType2D::Static;
        else
            f.Fail("bodyType", "expected \"Dynamic\", \"Kinematic\" or \"Static\"");
    }
    f.Read("simulated", simulated_);
    f.Read("gravityScale", gravityScale_);
    f.Read("mass", mass_);
    f.Read("linearDrag", linearDrag_);
    f.Read("angularDrag", angularDrag_);
    f.Read("freezeRotation", freezeRotation_);
    // Both names fill the same field; read second, fixedRotation wins when both are given.
    f.Read("fixedRotation", freezeRotation_);
    f.Read("velocity", velocity_);
    // Written as a negated test so that NaN fails too.
    if (!(mass_ > 0)) f.Fail("mass", "expected a positive mass");
}

void Rigidbody2D::OnEnable() {
    Engine::Current().physics().backend().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // ApplyBodySettings is handed nothing but the body, so the new type has to be in the field
    // first.
    bodyType_ = type;
    if (world_) world_->ApplyBodySettings(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    if (world_) world_->ApplyBodySettings(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
    // A body without mass would take infinite acceleration from the smallest force.
    mass_ = std::max(mass, 1e-4f);
    if (world_) world_->RefreshMass(*this);
}

void Rigidbody2D::SetLinearDrag(float drag) {
    // Negative damping would make Box2D speed the body up instead of slowing it.
    linearDrag_ = std::max(drag, 0.0f);
    if (body_) body_->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (world_) world_->ApplyBodySettings(*this);
}

Vector2 Rigidbody2D::velocity() const {
    // The solver changes the live velocity, so velocity_ may be out of date while a body exists.
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    // Box2D does not wrap its angles, and an angle has no length in it, so only radians to degrees
    // is converted.
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vector2 Rigidbody2D::position() const {
    return body_ ? FromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation().ZAngle();
}

void Rigidbody2D::SetPosition(Vector2 p) {
    Transform& t = transform();
    // The body's present angle is passed along so that only the place changes; the transform
    // likewise keeps its z.
    if (world_) world_->Teleport(*this, p, rotation());
    t.SetPosition({p.x, p.y, t.position().z});
}

void Rigidbody2D::SetRotation(float degrees) {
    Transform& t = transform();
    if (world_) world_->Teleport(*this, position(), degrees);
    // Turns by the difference about z, applied on the left, instead of setting a fresh rotation,
    // so a facing half-turn survives. From 30 to 90 degrees it multiplies by a turn of 60.
    t.SetRotation(Quaternion::AngleAxis(degrees - t.rotation().ZAngle(), {0, 0, 1}) * t.rotation());
}

// Without a body the force is dropped, not stored. Force carries one length, so the single factor
// in ToB2 fits: 50 arrives as 5. The true argument wakes a sleeping body.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}

// Dropped without a body, as in AddForce. A torque of 200 arrives as 2.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    // Torque carries a length squared (mass * length^2 / s^2).
    const float t = torque * kMetersPerUnit * kMetersPerUnit;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(t, true);
    else
        body_->ApplyTorque(t, true);
}

void Rigidbody2D::MovePosition(Vector2 p) {
    // With no body there is no step to wait for, so the transform jumps at once and keeps its z.
    if (!body_) {
        Transform& t = transform();
        t.SetPosition({p.x, p.y, t.position().z});
        return;
    }
    // Just records the target; a second call before it is used replaces the first.
    moveTarget_ = true;
    moveTo_ = p;
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

} // namespace lb
