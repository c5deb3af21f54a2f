#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLWidget>

// The least a GL frame can be: cleared to the viewer's grey and presented.
class ClearWidget : public QOpenGLWidget, protected QOpenGLFunctions {
protected:
    void initializeGL() override
    {
        initializeOpenGLFunctions();
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    }
    void paintGL() override { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
};
