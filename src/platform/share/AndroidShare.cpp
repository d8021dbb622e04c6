#ifdef __ANDROID__

#include "platform/share/AndroidShare.h"

#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

namespace platform {

namespace {

// True (and the exception cleared) when the last JNI call threw.
bool Threw(JNIEnv* env) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// The intent calls, in the share's order; false as soon as one fails.
bool StartChooser(JNIEnv* env, jobject activity, const std::string& subject,
                  const std::string& text) {
    jclass intentClass = env->FindClass("android/content/Intent");
    if (Threw(env) || !intentClass)
        return false;
    jmethodID init = env->GetMethodID(intentClass, "<init>", "()V");
    jmethodID setAction =
        env->GetMethodID(intentClass, "setAction", "(Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID setType =
        env->GetMethodID(intentClass, "setType", "(Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID putExtra = env->GetMethodID(
        intentClass, "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID createChooser =
        env->GetStaticMethodID(intentClass, "createChooser",
                               "(Landroid/content/Intent;Ljava/lang/CharSequence;)"
                               "Landroid/content/Intent;");
    jfieldID actionSendId = env->GetStaticFieldID(intentClass, "ACTION_SEND", "Ljava/lang/String;");
    jfieldID extraSubjectId =
        env->GetStaticFieldID(intentClass, "EXTRA_SUBJECT", "Ljava/lang/String;");
    jfieldID extraTextId = env->GetStaticFieldID(intentClass, "EXTRA_TEXT", "Ljava/lang/String;");
    if (Threw(env) || !init || !setAction || !setType || !putExtra || !createChooser ||
        !actionSendId || !extraSubjectId || !extraTextId)
        return false;

    jobject intent = env->NewObject(intentClass, init);
    if (Threw(env) || !intent)
        return false;
    jobject actionSend = env->GetStaticObjectField(intentClass, actionSendId);
    jobject extraSubject = env->GetStaticObjectField(intentClass, extraSubjectId);
    jobject extraText = env->GetStaticObjectField(intentClass, extraTextId);
    // Our texts are plain ASCII, which is also modified UTF-8.
    jstring plain = env->NewStringUTF("text/plain");
    jstring jsubject = env->NewStringUTF(subject.c_str());
    jstring jtext = env->NewStringUTF(text.c_str());
    if (Threw(env) || !actionSend || !extraSubject || !extraText || !plain || !jsubject || !jtext)
        return false;

    // The setters return the intent itself; those extra local references go with the frame.
    env->CallObjectMethod(intent, setAction, actionSend);
    env->CallObjectMethod(intent, setType, plain);
    env->CallObjectMethod(intent, putExtra, extraSubject, jsubject);
    env->CallObjectMethod(intent, putExtra, extraText, jtext);
    if (Threw(env))
        return false;

    jobject chooser = env->CallStaticObjectMethod(intentClass, createChooser, intent, jsubject);
    if (Threw(env) || !chooser)
        return false;
    jclass activityClass = env->GetObjectClass(activity);
    jmethodID startActivity =
        env->GetMethodID(activityClass, "startActivity", "(Landroid/content/Intent;)V");
    if (Threw(env) || !startActivity)
        return false;
    env->CallVoidMethod(activity, startActivity, chooser);
    return !Threw(env);
}

}  // namespace

std::string AndroidShare::Share(const std::string& subject, const std::string& text) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env)
        return {};
    // A local reference owned by us.
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!activity)
        return {};
    // Every local reference made by the share goes when its frame is popped.
    if (env->PushLocalFrame(32) == 0) {
        if (!StartChooser(env, activity, subject, text))
            SDL_Log("share: the Android share sheet could not be opened");
        env->PopLocalFrame(nullptr);
    } else {
        Threw(env);
    }
    env->DeleteLocalRef(activity);
    // The system's sheet is what the player sees; the game adds nothing.
    return {};
}

}  // namespace platform

#endif  // __ANDROID__
