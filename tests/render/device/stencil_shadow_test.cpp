// A cube between a point light and a white wall: its shadow volume marks the wall where the shadow falls, and the
// shade darkens exactly that.
#include "render/shadow/stencil_shadow.h"

#include <d3dx9.h>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/device_fixture.h"
#include "gfx/material/material.h"
#include "gfx/mesh/mesh_vertex.h"
#include "gfx/state/presets.h"
#include "gfx/state/render_state.h"

namespace tesmar {
namespace {

struct WallVertex {
    float x, y, z;
    D3DCOLOR color;
};

class StencilShadowTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ev::shadow_stencil = kVarOne;
        cube_ = Cube(5);
        ASSERT_TRUE(cube_);
    }
    void TearDown() override {
        cube_->Release();
        Shadow_FreeVolumeBuffer();
        DeviceTest::TearDown();
    }

    /// A cube of engine mesh vertices about the origin, its faces wound clockwise as seen from outside.
    static ID3DXMesh* Cube(float half) {
        ID3DXMesh* mesh = Mesh_CreateFVF(12, 8, false);
        if (!mesh) return nullptr;
        MeshVertex* vertices;
        uint16_t* indices;
        mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices));
        for (int i = 0; i < 8; ++i) {
            vertices[i] = {};
            vertices[i].position = {i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half};
        }
        mesh->UnlockVertexBuffer();
        constexpr uint16_t kFaces[36] = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                         2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
        mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
        std::copy(std::begin(kFaces), std::end(kFaces), indices);
        mesh->UnlockIndexBuffer();
        return mesh;
    }

    /// The camera at the origin looks along z at a white wall 100 away, which fills the screen.
    static IDirect3DDevice9& DrawWall() {
        IDirect3DDevice9& device = *D3D_BeginScene();
        device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF204060, 1, 0);
        D3DXMATRIX identity, projection;
        D3DXMatrixIdentity(&identity);
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 4.0f / 3, 1, 200000);
        device.SetTransform(D3DTS_WORLD, &identity);
        device.SetTransform(D3DTS_VIEW, &identity);
        device.SetTransform(D3DTS_PROJECTION, &projection);
        D3D_ResetStateCache();
        device.SetRenderState(D3DRS_LIGHTING, FALSE);
        device.SetRenderState(D3DRS_ZENABLE, TRUE);
        device.SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device.SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
        device.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device.SetTexture(0, nullptr);
        device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        const WallVertex wall[4] = {{-500, -500, 100, 0xFFFFFFFF},
                                    {-500, 500, 100, 0xFFFFFFFF},
                                    {500, 500, 100, 0xFFFFFFFF},
                                    {500, -500, 100, 0xFFFFFFFF}};
        device.SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        device.DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, wall, sizeof(WallVertex));
        D3D_ResetStateCache();
        return device;
    }

    /// The cube stands 50 ahead, and the light 30 to the right of the camera.
    void CastAndShade(ID3DXMesh* mesh) {
        IDirect3DDevice9& device = DrawWall();
        D3D_StateShadowVolume();
        D3DXMATRIX placed;
        D3DXMatrixTranslation(&placed, 0, 0, 50);
        device.SetTransform(D3DTS_WORLD, &placed);
        ShadowVolume_Render(device, mesh, kLight);
        ViewState view{};
        view.camera.rect = {0, 0, kScreen.width, kScreen.height};
        view.alpha_byte = 255;
        Shadow_ShadeStencil(view);
    }

    static constexpr Vec3 kLight = {30, 0, -50};  ///< In the cube's space.
    ID3DXMesh* cube_ = nullptr;
};

// The cube's shadow falls to the left of the wall's middle. From a point light its outline runs from the near face's
// left edge (x -47.8 at depth 100, pixel 51.3) to the far face's right edge (x -15.5, pixel 70.7), and 6.7 pixels up
// and down. The depth-fail method pulls every corner the same way, away from the light as seen from the cube's centre:
// x from -38 to -22 (pixels 57.2 to 66.8) and 3 pixels up and down. The points tested lie in or out of both.
TEST_F(StencilShadowTest, BothMethodsDarkenTheWallInTheShadowAlone) {
    for (const var mode : {Var_FromInt(1), Var_FromInt(2), Var_FromInt(3), Var_FromInt(4)}) {
        ev::shadow_stencil = mode;
        CastAndShade(cube_);
        const Pixels screen = Screen();
        const uint32_t shaded = Shadow_Color(255);
        EXPECT_EQ(shaded >> 24, 127u) << "mat_shadow's ALPHA 50 of a view alpha of 255";
        for (auto [x, y] : {std::pair(58, 58), {62, 60}, {66, 62}})
            EXPECT_TRUE(Near(screen.At(x, y), 0x808080, 3)) << x << ", " << y << " in mode " << Var_ToInt(mode);
        for (auto [x, y] : {std::pair(49, 60), {74, 60}, {62, 51}, {62, 69}, {80, 60}})
            EXPECT_EQ(screen.At(x, y), kWhite) << x << ", " << y << " in mode " << Var_ToInt(mode);
    }
}

TEST_F(StencilShadowTest, AVolumeDrawsNoColourAndNoMeshDrawsNoVolume) {
    IDirect3DDevice9& device = DrawWall();
    D3D_StateShadowVolume();
    ShadowVolume_Render(device, cube_, kLight);
    EXPECT_EQ(Screen().At(62, 60), kWhite);

    CastAndShade(cube_);
    CastAndShade(nullptr);
    EXPECT_EQ(Screen().At(62, 60), kWhite) << "the last volume is not drawn again";
}

}  // namespace
}  // namespace tesmar
